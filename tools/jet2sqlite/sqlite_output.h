// SPDX-License-Identifier: MIT
#pragma once
// Writing the converted tables into an SQLite database file, all of it in one transaction.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "jet2sqlite/jet_database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velkaro::jet2sqlite {

// `name` as an SQL identifier: in double quotes, each double quote inside doubled.
std::string quoteIdentifier(std::string_view name);

class SqliteOutput {
  public:
    // Opens the existing, empty database file `file` and begins the transaction. Throws
    // ConversionError.
    explicit SqliteOutput(const std::filesystem::path& file);
    // Closes the file; what was not committed is rolled back.
    ~SqliteOutput();
    SqliteOutput(const SqliteOutput&) = delete;
    SqliteOutput& operator=(const SqliteOutput&) = delete;

    // Creates the table `name` with `columns` (declared INTEGER, REAL, TEXT or BLOB, no
    // constraints) and makes it the table that insertRow fills. Throws ConversionError.
    void beginTable(const std::string& name, const std::vector<Column>& columns);

    // Appends one row to the current table, each cell bound as a parameter. An
    // UnreadableDate is stored as NULL. Throws ConversionError.
    void insertRow(const std::vector<Cell>& cells);

    // Commits the transaction and closes the file. Throws ConversionError.
    void commit();

  private:
    void execute(const std::string& sql);
    [[noreturn]] void fail(const std::string& what) const;
    void finishTable();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::string table_;
};

}  // namespace velkaro::jet2sqlite
