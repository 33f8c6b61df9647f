// Loading and writing back the preset definitions of one machine type: 1000 rows among
// the 3000 of PRESET_DEFS, as each showing of the page loads them and each engineering
// edit writes them (in one transaction).

#include "storage/preset_defs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/platform.h"
#include "runtime/file_system.h"
#include "runtime/services/message_boxes.h"
#include "runtime/services/project_directory.h"
#include "runtime/sqlite_database.h"

namespace {

namespace fs = std::filesystem;
using namespace velkaro;

// Times loading one machine type's rows and writing them back, on a SQLite database built anew for
// each Project. Project creates the directory, fills the table and installs the services; the
// storage functions then find the database by this project-relative path. A load leaves its rows
// in the global PresetDefTable.
constexpr const char* kDatabase = "Velkaro\\Velkaro.mdb";

// A temporary project whose PRESET_DEFS holds 1000 rows of each of machine types 0, 1, 2,
// with the runtime's services installed.
class Project {
  public:
    Project() {
        fs::create_directories(root_ / "Velkaro");
        sqlite3* db = nullptr;
        sqlite3_open((root_ / "Velkaro" / "Velkaro.mdb").c_str(), &db);
        // The counter i runs from 0 to 2999 and i % 3 interleaves the types: type 0 gets v0, v3
        // and so on to v2997, which makes 1000 rows scattered through the table.
        sqlite3_exec(db,
                     "CREATE TABLE PRESET_DEFS (machine_type INTEGER, var_name TEXT,"
                     " offset_or_bitno INTEGER, abs_min REAL, abs_max REAL, Min REAL, Max REAL,"
                     " Pass INTEGER);"
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n"
                     " WHERE i < 2999) INSERT INTO PRESET_DEFS SELECT i % 3,"
                     " 'Ch-1.param<.v' || i || '>', 0, 0, 100, 10, 90, 2 FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        services_.project = &project_;
        services_.messages = &messages_;
        services_.files = &files_;
        services_.databases = &databases_;
        // Installed only once the four service pointers are set.
        scope_.emplace(services_);
    }
    ~Project() {
        // The services are withdrawn before the directory they work in is removed.
        scope_.reset();
        fs::remove_all(root_);
    }

  private:
    static fs::path temporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "velkaro-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in pattern, which is why the string is a
        // modifiable local and can be returned as the path.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
        return pattern;
    }

    // Must stay ahead of project_, whose initializer reads it, as members are initialized in
    // declaration order.
    fs::path root_ = temporaryDirectory();
    runtime::ProjectDirectory project_{root_.string(), (root_ / "drive-c").string(), false};
    runtime::RecordedMessageBoxes messages_;
    runtime::PosixFileSystem files_;
    runtime::SqliteDatabases databases_;
    host::Services services_;
    std::optional<host::PlatformScope> scope_;
};

void BM_INI_Datenbank_Einlesen(benchmark::State& state) {
    Project project;
    for (auto _ : state) benchmark::DoNotOptimize(INI_Datenbank_Einlesen(kDatabase, "0", "alle"));
    // Exactly 1000 after many loads also shows that a load replaces the earlier rows instead of
    // adding to them.
    if (PresetDefTable.Count != 1000) state.SkipWithError("the rows were not loaded");
}
BENCHMARK(BM_INI_Datenbank_Einlesen)->Unit(benchmark::kMillisecond);

void BM_INI_Datenbank_Schreiben(benchmark::State& state) {
    Project project;
    // The write call is handed no rows, so the table is filled here first, outside the timed loop.
    INI_Datenbank_Einlesen(kDatabase, "0", "alle");
    for (auto _ : state) INI_Datenbank_Schreiben(kDatabase, "alle");
}
BENCHMARK(BM_INI_Datenbank_Schreiben)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
