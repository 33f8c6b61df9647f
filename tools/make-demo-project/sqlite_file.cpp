// SPDX-License-Identifier: MIT
#include "make-demo-project/sqlite_file.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace velkaro::demo {

// Replaces the file at the path with a new database and opens one transaction around all that
// follows. Each execute prepares, binds, runs and releases one statement, and fail turns any error
// into an exception. The caller must finish with commit; if the object goes away earlier, closing
// the connection discards the rows.
SqliteFile::SqliteFile(const std::filesystem::path& path) : path_(path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) throw std::runtime_error("cannot replace " + path.string() + ": " + error.message());
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);  // closed on every path, also when opening failed
    if (rc != SQLITE_OK) fail("cannot create the database");
    execute("BEGIN");
}

void SqliteFile::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void SqliteFile::execute(const std::string& sql) {
    execute(sql, {});
}

void SqliteFile::execute(const std::string& sql, const std::vector<SqlValue>& values) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) fail(sql);
    // Releases the statement on every way out, including the exceptions thrown below.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw,
                                                                               sqlite3_finalize);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite counts parameters from 1, so values[0] belongs to the first one.
        const int at = static_cast<int>(i) + 1;
        const int rc = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int64_t>) {
                    return sqlite3_bind_int64(raw, at, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    return sqlite3_bind_double(raw, at, v);
                } else {
                    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
                    return sqlite3_bind_text(raw, at, v.c_str(), static_cast<int>(v.size()),
                                             SQLITE_TRANSIENT);
                }
            },
            values[i]);
        if (rc != SQLITE_OK) fail(sql);
    }
    // Only statements without result rows pass; a SELECT that finds a row counts as a failure.
    if (sqlite3_step(raw) != SQLITE_DONE) fail(sql);
}

void SqliteFile::commit() {
    execute("COMMIT");
}

void SqliteFile::fail(const std::string& what) const {
    throw std::runtime_error(path_.string() + ": " + what + ": " +
                             (db_ ? sqlite3_errmsg(db_.get()) : "out of memory"));
}

}  // namespace velkaro::demo
