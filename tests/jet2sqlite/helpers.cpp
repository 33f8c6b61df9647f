// SPDX-License-Identifier: MIT
#include "helpers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Gives the tests their working copies, directory listings, program runs and query results.
// Failures to start a program or to open or prepare a query are thrown, so a test stops there
// instead of judging empty results. POSIX leaves it to the program to declare `environ`; handing
// it to the child is what lets a variable set in a test reach the program.
extern char** environ;

namespace velkaro::testing {

namespace fs = std::filesystem;

fs::path copyTestDatabase(const std::string& name, const fs::path& directory) {
    const fs::path copy = directory / name;
    fs::copy_file(fs::path(JET_TEST_DATA) / name, copy);
    // copy_file carries the source's mode over, and a read-only original would keep tests from
    // patching the copy.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    return copy;
}

std::vector<std::string> entriesOf(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // Output goes to files, so that a long output cannot block the child.
    TempDir capture;
    const fs::path out = capture.path() / "out";
    const fs::path err = capture.path() / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens both files itself, so they exist even if it prints nothing.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once `words` is complete, since growing it could move the strings.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The program is given by path, not searched for in PATH. An error comes back as the return
    // value, not in errno.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot run " + program);
    int status = 0;
    waitpid(pid, &status, 0);
    // Read after the wait, when the output is complete, and before `capture` goes out of scope.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

std::vector<std::vector<SqlCell>> queryRows(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opened read-only, so a missing output is an error rather than a new empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        // Copied before the close, because the text belongs to the connection.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(sql + ": " + message);
    }
    std::vector<std::vector<SqlCell>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            SqlCell cell;
            // Asked first: SQLite leaves the type undefined once a value has been converted. An
            // integer 120 also ends up as the bytes "120".
            cell.storage = sqlite3_column_type(statement, i);
            cell.integer = sqlite3_column_int64(statement, i);
            cell.real = sqlite3_column_double(statement, i);
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, i));
            // The pointer is null for NULL and for an empty blob, where the length is 0.
            cell.bytes.assign(data ? data : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
            row.push_back(std::move(cell));
        }
    }
    // The statement goes first; sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

}  // namespace velkaro::testing
