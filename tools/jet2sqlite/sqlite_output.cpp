// SPDX-License-Identifier: MIT
#include "jet2sqlite/sqlite_output.h"

#include <sqlite3.h>

#include "jet2sqlite/conversion_error.h"

namespace velkaro::jet2sqlite {

namespace {

// Writes tables through one connection, one transaction and one prepared INSERT at a time. The
// constructor opens the connection and begins the transaction. beginTable creates a table and
// prepares the INSERT that later insertRow calls bind and step, so it has to come before them.
// commit ends the transaction and closes the connection; without it, the destructor's close
// discards the work.
const char* declaredType(SqlType type) {
    switch (type) {
        case SqlType::Integer:
            return "INTEGER";
        case SqlType::Real:
            return "REAL";
        case SqlType::Text:
            return "TEXT";
        case SqlType::Blob:
            return "BLOB";
    }
    return "";
}

}  // namespace

// The name a"b becomes "a""b", so a quote in a Jet name cannot end the identifier early.
std::string quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

SqliteOutput::SqliteOutput(const std::filesystem::path& file) : file_(file) {
    // Without SQLITE_OPEN_CREATE a missing file is an error and is not created.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("cannot open");
    // The file is private until the conversion has committed, and removed on any failure:
    // a journal on disk would only add a second file to clean up.
    execute("PRAGMA journal_mode = MEMORY");
    execute("BEGIN");
}

// The statement goes first, because sqlite3_close refuses a connection that still has one. Both
// calls accept the null pointers that commit leaves.
SqliteOutput::~SqliteOutput() {
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

void SqliteOutput::beginTable(const std::string& name, const std::vector<Column>& columns) {
    // Preparing overwrites insert_, so the previous table's statement must be finalized before
    // that.
    finishTable();
    table_ = name;
    std::string definitions;
    std::string names;
    std::string parameters;
    for (const Column& column : columns) {
        // Columns a (Integer) and b (Text) give the definitions "a" INTEGER, "b" TEXT, the names
        // "a", "b" and the parameters ?, ?.
        const std::string separator = definitions.empty() ? "" : ", ";
        definitions += separator + quoteIdentifier(column.name) + " " + declaredType(column.type);
        names += separator + quoteIdentifier(column.name);
        parameters += separator + "?";
    }
    execute("CREATE TABLE " + quoteIdentifier(name) + " (" + definitions + ")");
    const std::string insert =
        "INSERT INTO " + quoteIdentifier(name) + " (" + names + ") VALUES (" + parameters + ")";
    if (sqlite3_prepare_v2(db_, insert.c_str(), -1, &insert_, nullptr) != SQLITE_OK)
        fail("cannot prepare the rows of table \"" + name + "\"");
}

void SqliteOutput::insertRow(const std::vector<Cell>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // SQLite numbers parameters from 1, cells count from 0.
        const int index = static_cast<int>(i) + 1;
        struct Binder {
            sqlite3_stmt* statement;
            int index;
            int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
            int operator()(UnreadableDate) const { return sqlite3_bind_null(statement, index); }
            int operator()(std::int64_t value) const {
                return sqlite3_bind_int64(statement, index, value);
            }
            int operator()(double value) const {
                return sqlite3_bind_double(statement, index, value);
            }
            int operator()(const std::string& text) const {
                // SQLITE_STATIC makes SQLite keep the pointer without copying, so the cells must
                // stay unchanged until the bindings are cleared below.
                return sqlite3_bind_text64(statement, index, text.data(), text.size(),
                                           SQLITE_STATIC, SQLITE_UTF8);
            }
            int operator()(const Blob& bytes) const {
                return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(),
                                           SQLITE_STATIC);
            }
        };
        if (std::visit(Binder{insert_, index}, cells[i]) != SQLITE_OK)
            fail("cannot store a value in table \"" + table_ + "\"");
    }
    const int stepped = sqlite3_step(insert_);
    // Resetting readies the statement for the next row, and clearing drops its pointers into the
    // caller's cells. The step's result is checked only afterwards, so this happens on failure
    // too.
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (stepped != SQLITE_DONE) fail("cannot store a row of table \"" + table_ + "\"");
}

void SqliteOutput::commit() {
    // An INSERT still prepared would make the close below fail as busy.
    finishTable();
    execute("COMMIT");
    const int closed = sqlite3_close(db_);
    // Keeps the destructor from closing the connection a second time.
    db_ = nullptr;
    if (closed != SQLITE_OK) throw ConversionError(file_.string() + ": cannot close");
}

void SqliteOutput::execute(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("cannot execute " + sql);
}

void SqliteOutput::fail(const std::string& what) const {
    // db_ is null here when SQLite could not even allocate the connection, which leaves no handle
    // to ask for a message.
    throw ConversionError(file_.string() + ": " + what + ": " +
                          (db_ ? sqlite3_errmsg(db_) : "out of memory"));
}

void SqliteOutput::finishTable() {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
}

}  // namespace velkaro::jet2sqlite
