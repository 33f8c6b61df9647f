// SPDX-License-Identifier: MIT
#pragma once
// A new SQLite database file written in one transaction.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace velkaro::demo {

using SqlValue = std::variant<std::int64_t, double, std::string>;

class SqliteFile {
  public:
    // Replaces any file at `path` with an empty database and begins a transaction. Throws
    // std::runtime_error when the file cannot be removed or created.
    explicit SqliteFile(const std::filesystem::path& path);
    // Closes the database; a transaction not committed is rolled back.
    ~SqliteFile() = default;
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Runs one statement without parameters (CREATE TABLE ...).
    void execute(const std::string& sql);
    // Runs one statement with its "?" parameters bound to `values` in order.
    void execute(const std::string& sql, const std::vector<SqlValue>& values);
    // Commits the transaction. Each method throws std::runtime_error naming the file and
    // SQLite's message when SQLite refuses.
    void commit();

  private:
    [[noreturn]] void fail(const std::string& what) const;

    struct Closer {
        void operator()(sqlite3* db) const;
    };

    std::filesystem::path path_;
    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace velkaro::demo
