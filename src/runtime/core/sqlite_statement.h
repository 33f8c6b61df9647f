// SPDX-License-Identifier: MIT
#pragma once
// What the runtime's SQLite classes share: the connection, prepared statements and their
// steps, bound values, quoted names and the failures in the old engine's numbers.

#include <sqlite3.h>

#include <memory>
#include <string>

#include "base/failure.h"
#include "base/variant.h"

namespace velkaro::runtime::sqlite {

inline constexpr const char* kWorkspace = "DAO.Workspace";
inline constexpr const char* kDatabase = "DAO.Database";
inline constexpr const char* kRecordset = "DAO.Recordset";

Failure noCurrentRecord();
Failure itemNotFound();
Failure withoutEdit();
Failure recordDeleted();
Failure couldNotFind(const std::string& path);
Failure noLongerSet(const char* source);
Failure damaged(sqlite3* db, const char* source);
// A failure of SQLite itself; the cases an operator can act on carry Jet's numbers.
Failure failure(sqlite3* db, int rc, const char* source);

std::string quotedIdentifier(const std::string& name);

// The connection, shared by a database and the queries and writers opened on it; once it is
// closed they refuse further use.
struct Connection {
    sqlite3* handle = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }
    // Rolls back a transaction still open, then closes.
    void close();
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const std::string& sql, const char* source);
// Steps a statement; true for a row, false when it is done.
bool step(sqlite3* db, sqlite3_stmt* statement, const char* source);
void execute(sqlite3* db, const char* sql, const char* source);
// Binds a Variant: Empty and Null as NULL, Integer, Long, Byte and Boolean as integers,
// Double as a real, Single as the real of its shortest decimal text, String and Date as text.
void bindValue(sqlite3* db, sqlite3_stmt* statement, int index, const Variant& value);

// The text of a column of the statement's current row; "" for NULL.
std::string columnText(sqlite3_stmt* statement, int column);

// The rowid that a bookmark names (its decimal text). Throws 3159 for a text that is none.
sqlite3_int64 bookmarkRow(const std::string& bookmark);

// Resets a reused statement when it has run, so that it holds no lock.
struct Reset {
    sqlite3_stmt* statement;
    explicit Reset(sqlite3_stmt* statement) : statement(statement) {}
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;
    ~Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace velkaro::runtime::sqlite
