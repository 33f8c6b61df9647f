// SPDX-License-Identifier: MIT
#include "storage_fixture.h"

#include <sqlite3.h>

#include <fstream>
#include <stdexcept>

#include "storage/language_catalogue.h"
#include "storage/preset_defs.h"

namespace velkaro::testing {

namespace fs = std::filesystem;

namespace {

// Builds and reads SQLite files through the sqlite3 C API and sets up the runtime that the
// database tests run on. Each of the three free functions opens a connection of its own for one
// call and closes it before returning, so no handle stays open beside the code under test. A
// failed open, statement or prepare surfaces as std::runtime_error. The fixture's constructor
// clears the two global tables and then drops the reports recorded up to that point, so a test
// sees only its own.
struct Connection {
    sqlite3* db = nullptr;
    Connection(const fs::path& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.string() + ": " + sqlite3_errmsg(db));
    }
    ~Connection() { sqlite3_close(db); }
    void run(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocates the message, so it is copied before sqlite3_free releases it; the
            // pointer can also stay null.
            std::string message = error != nullptr ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in: " + sql);
        }
    }
};

}  // namespace

void createDatabase(const fs::path& path, const std::string& sql) {
    fs::create_directories(path.parent_path());
    Connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).run(sql);
}

void execute(const fs::path& path, const std::string& sql) {
    // Without SQLITE_OPEN_CREATE a missing file throws here instead of becoming a new, empty
    // database.
    Connection(path, SQLITE_OPEN_READWRITE).run(sql);
}

std::vector<std::vector<std::string>> query(const fs::path& path, const std::string& sql) {
    Connection connection(path, SQLITE_OPEN_READWRITE);  // rolls back a hot journal
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(connection.db));
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // The pointer holds only until the next step or finalize, so the text is copied into
            // the row at once.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            row.push_back(text != nullptr ? text : "NULL");
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

// Runs from the default initializer of environment_, before the fixture is complete: it is static
// and uses only the path of dir_, which is declared earlier and so already exists.
runtime::EnvironmentOptions StorageTest::scriptRun(const fs::path& dir) {
    runtime::EnvironmentOptions options;
    options.projectDir = (dir / "project").string();
    options.stateDir = (dir / "state").string();
    options.mode = runtime::RunMode::Script;
    fs::create_directories(options.projectDir);
    return options;
}

StorageTest::StorageTest() {
    resetPresetDefTable();
    resetLanguageCatalogue();
    // A bare project has no text catalogue; the report of that is not the test's.
    environment_.takeErrors();
}

StorageTest::~StorageTest() {
    // Releases the language table while the services are still installed; the Environment
    // closes the error-report component's instance when it goes.
    resetLanguageCatalogue();
}

std::vector<runtime::ErrorRecord> StorageTest::takeReports() {
    return environment_.takeErrors();
}

// Drains the same store as takeReports, so a test that calls both gets each report from the first
// call only.
std::vector<double> StorageTest::takeReportNumbers() {
    std::vector<double> numbers;
    for (const runtime::ErrorRecord& report : takeReports()) numbers.push_back(report.number);
    return numbers;
}

std::vector<std::string> StorageTest::takeMessages() {
    return environment_.takeMessages();
}

}  // namespace velkaro::testing
