// SPDX-License-Identifier: MIT
#pragma once
// Helpers of the converter's tests: temporary directories, the test databases, running
// programs, reading SQLite files.

#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace velkaro::testing {

// Copies the test database `name` (in tests/jet2sqlite/data) into `directory`.
std::filesystem::path copyTestDatabase(const std::string& name,
                                       const std::filesystem::path& directory);

// The names of the entries of `directory`, sorted.
std::vector<std::string> entriesOf(const std::filesystem::path& directory);

struct ProgramRun {
    int status = -1;  // exit status
    std::string out;
    std::string err;
};
// Runs `program` with `arguments` (no shell interprets them) and collects its output.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments);

// One SQLite cell with its storage class (SQLITE_INTEGER, ...).
struct SqlCell {
    int storage = 0;
    long long integer = 0;
    double real = 0;
    std::string bytes;  // text or blob
};
// The rows of `sql` on the database file `file`.
std::vector<std::vector<SqlCell>> queryRows(const std::filesystem::path& file,
                                            const std::string& sql);

}  // namespace velkaro::testing
