// SPDX-License-Identifier: MIT
#include "runtime/core/sqlite_database.h"

#include <sqlite3.h>

#include <optional>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/text.h"
#include "runtime/core/file_system.h"
#include "runtime/core/sqlite_file.h"
#include "runtime/core/sqlite_recordset.h"
#include "runtime/core/sqlite_row_writer.h"
#include "runtime/core/sqlite_statement.h"
#include "runtime/core/sqlite_table.h"

namespace velkaro::runtime {

namespace {

using namespace sqlite;

// A query as the component writes it: "SELECT <T>.* FROM <T>" or "SELECT * FROM <T>",
// perhaps with "WHERE <column> = ? AND <column> = ? ...".
struct QueryText {
    std::string table;
    std::vector<std::string> equalColumns;  // in the order of their parameters
};

// Reads a query's text; nothing when it is no query of that form.
class QueryScanner {
  public:
    // Holds only a view, so the text must outlive the scanner.
    explicit QueryScanner(std::string_view text) : text_(text) {}

    // Reads from left to right without going back. symbol() and keyword() move past their text
    // only on a match, apart from skipped blanks, so optional parts such as WHERE can simply be
    // tried.
    std::optional<QueryText> query() {
        if (!keyword("SELECT")) return {};
        std::optional<std::string> qualifier;
        if (!symbol('*')) {
            qualifier = name();
            if (!qualifier || !symbol('.') || !symbol('*')) return {};
        }
        if (!keyword("FROM")) return {};
        std::optional<std::string> table = name();
        if (!table) return {};
        // The qualifier must name the queried table, whatever the case: "SELECT t.* FROM T"
        // passes, "SELECT a.* FROM b" does not.
        if (qualifier && !equalsIgnoringCase(*qualifier, *table)) return {};
        QueryText query{*table, {}};
        if (keyword("WHERE")) {
            do {
                std::optional<std::string> column = name();
                if (!column || !symbol('=') || !symbol('?')) return {};
                query.equalColumns.push_back(*column);
            } while (keyword("AND"));
        }
        symbol(';');
        skipBlanks();
        // Text left over, such as an ORDER BY, refuses the whole query instead of being silently
        // dropped.
        if (at_ != text_.size()) return {};
        return query;
    }

  private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // "=" and "?" end a bare name too, so "a=?" without blanks still reads as a name and two
    // symbols.
    static bool endsBareName(char c) {
        return isBlank(c) || c == '.' || c == '*' || c == ';' || c == '[' || c == ']' || c == '"' ||
               c == '=' || c == '?';
    }

    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
    }

    bool symbol(char c) {
        skipBlanks();
        if (at_ == text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    bool keyword(std::string_view word) {
        skipBlanks();
        if (!equalsIgnoringCase(text_.substr(at_, word.size()), word)) return false;
        const std::size_t end = at_ + word.size();
        // A keyword must end at a blank or the end of the text, so "FROMAGE" is not FROM. For the
        // same reason "SELECT*" is refused.
        if (end < text_.size() && !isBlank(text_[end])) return false;
        at_ = end;
        return true;
    }

    std::optional<std::string> name() {
        skipBlanks();
        if (at_ == text_.size()) return {};
        std::string result;
        if (text_[at_] == '[') {
            // A bracketed name runs to the next "]", blanks included, and has no escape for a "]"
            // inside it.
            const std::size_t close = text_.find(']', at_ + 1);
            if (close == std::string_view::npos) return {};
            result = text_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
        } else if (text_[at_] == '"') {
            for (++at_;; ++at_) {
                if (at_ == text_.size()) return {};
                if (text_[at_] == '"') {
                    // A doubled quote stands for one: the first is skipped here and the second
                    // appended below, so "a""b" is read as a"b. A single quote ends the name.
                    if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                        ++at_;
                    } else {
                        ++at_;
                        break;
                    }
                }
                result += text_[at_];
            }
        } else {
            while (at_ < text_.size() && !endsBareName(text_[at_])) result += text_[at_++];
        }
        // "[]", or a symbol where a name is due, counts as no name.
        if (result.empty()) return {};
        return result;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

class SqliteDatabase : public host::Database {
  public:
    explicit SqliteDatabase(std::shared_ptr<Connection> connection)
        : connection_(std::move(connection)) {}

    std::unique_ptr<host::Recordset> openRecordset(
        const std::string& sql, const std::vector<std::string>& parameters) override {
        checkOpen();
        const std::optional<QueryText> query = QueryScanner(sql).query();
        if (!query) throw Failure(3001, "Invalid argument.", kDatabase);
        // A surplus is refused like a lack, so that the loop below can pair the two lists by
        // index.
        if (parameters.size() != query->equalColumns.size())
            throw Failure(
                3061,
                "Too few parameters. Expected " + std::to_string(query->equalColumns.size()) + ".",
                kDatabase);
        Table table = openTable(connection_->handle, query->table, kDatabase);
        checkPages(connection_->handle, table, kDatabase);
        std::vector<Equality> filter;
        // The first "?" belongs to the first column: "WHERE a = ? AND b = ?" with "1" and "x"
        // compares a with "1" and b with "x". The filter must be complete before `table` is moved
        // away below.
        for (std::size_t i = 0; i < parameters.size(); ++i)
            filter.push_back({table.column(query->equalColumns[i]), parameters[i]});
        return sqlite::openRecordset(connection_, std::move(table), std::move(filter));
    }

    std::unique_ptr<host::RowWriter> openRowWriter(
        const std::string& table, const std::vector<std::string>& keyColumns,
        const std::vector<std::string>& valueColumns) override {
        checkOpen();
        // Qualified because the member function of the same name would otherwise hide the one in
        // sqlite.
        return sqlite::openRowWriter(connection_, openTable(connection_->handle, table, kDatabase),
                                     keyColumns, valueColumns);
    }

    // Takes the write lock at once (waiting up to the busy timeout), so that a lock held by
    // another process fails the whole transaction before any edit, never some of its rows.
    void beginTrans() override {
        checkOpen();
        execute(connection_->handle, "BEGIN IMMEDIATE", kDatabase);
    }

    void commitTrans() override { finishTransaction("COMMIT"); }
    void rollback() override { finishTransaction("ROLLBACK"); }

    void close() override { connection_->close(); }

  private:
    void checkOpen() const {
        // A null handle marks the connection as closed. The operations that use the handle check
        // it first, so that a call after close() fails with this error instead of passing null to
        // SQLite.
        if (connection_->handle == nullptr) throw noLongerSet(kDatabase);
    }

    void finishTransaction(const char* sql) {
        checkOpen();
        // SQLite is in autocommit mode exactly when no transaction is open. Asking it, rather than
        // keeping a flag, also covers the errors after which SQLite rolls back by itself.
        if (sqlite3_get_autocommit(connection_->handle) != 0)
            throw Failure(3034,
                          "You tried to commit or rollback a transaction without first "
                          "beginning a transaction.",
                          kDatabase);
        execute(connection_->handle, sql, kDatabase);
    }

    // Shared with the recordsets and row writers opened here, while close() acts on the one
    // Connection behind them all.
    std::shared_ptr<Connection> connection_;
};

}  // namespace

std::unique_ptr<host::Database> SqliteDatabases::open(const std::string& fullPath) {
    // SQLite takes an empty name as a request for a temporary database, so it is refused before
    // opening.
    if (fullPath.empty()) throw couldNotFind(fullPath);
    // Opening a FIFO would wait for a writer; a device or a directory is no database file.
    try {
        refuseNoNormalFile(fullPath);
    } catch (const Failure&) {
        // Reported like SQLITE_CANTOPEN below, so the caller meets one failure for a path that
        // gives no database.
        throw couldNotFind(fullPath);
    }
    auto connection = std::make_shared<Connection>();
    const int rc =
        openSqliteFile(fullPath, SqliteAccess::ReadWrite, busyTimeoutMs_, connection->handle);
    // The low byte is the primary result code and the higher bits refine it:
    // SQLITE_CANTOPEN_ISDIR, 526, masks to 14, SQLITE_CANTOPEN.
    switch (rc & 0xff) {
        case SQLITE_OK:
            return std::make_unique<SqliteDatabase>(std::move(connection));
        case SQLITE_CANTOPEN:
            throw couldNotFind(fullPath);
        case SQLITE_NOTADB:
            throw Failure(3343, "Unrecognized database format '" + fullPath + "'.", kWorkspace);
        default:
            // The failure is built from the handle while `connection` still holds it; unwinding
            // releases it only afterwards.
            throw failure(connection->handle, rc, kWorkspace);
    }
}

}  // namespace velkaro::runtime
