// What the engineer waits for when the definition editor closes: the copy-back into the
// page's definitions, the write-back of the whole table in one transaction, the new entry
// limits and the presentation, until the page is idle again. With the demo project's
// definitions, and with a table of 1000 rows beside the baseline of one prepared UPDATE
// per row in one transaction, made in the same iterations.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/panel_host.h"
#include "host/platform.h"
#include "runtime/environment.h"
#include "runtime/page_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace velkaro;

// The SQL that grows the demo's PRESET_DEFS to 1000 rows of machine type 0.
constexpr const char* kThousandRows =
    "DELETE FROM PRESET_DEFS WHERE machine_type <> 0;"
    "WITH RECURSIVE n(i) AS (SELECT 13 UNION ALL SELECT i + 1 FROM n WHERE i < 999)"
    " INSERT INTO PRESET_DEFS SELECT 0, 'Ch-1.param<.v' || i || '>', 0, 0, 100, 10, 90, 2"
    " FROM n";

void execute(const fs::path& database, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_close(db);
}

// A copy of the demo project in a temporary directory.
class ProjectCopy {
  public:
    ProjectCopy() { fs::copy(VELKARO_DEMO_PROJECT, project(), fs::copy_options::recursive); }
    ~ProjectCopy() { fs::remove_all(root_); }
    fs::path project() const { return root_ / "project"; }
    fs::path definitions() const { return project() / "Velkaro" / "Velkaro.mdb"; }

  private:
    static fs::path temporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "velkaro-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
        return pattern;
    }
    fs::path root_ = temporaryDirectory();
};

// The baseline: the six written columns of the first `rows` rows, one prepared UPDATE each,
// in one transaction, opening and closing the database as the write-back does. SQLite
// writes no page whose content stays the same, so each round gives the rows new levels.
void preparedUpdates(const fs::path& database, int rows, int round) {
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE PRESET_DEFS SET abs_max = ?, abs_min = ?, offset_or_bitno = ?,"
                       " Max = ?, Min = ?, Pass = ? WHERE rowid = ?",
                       -1, &update, nullptr);
    for (int row = 1; row <= rows; ++row) {
        sqlite3_bind_double(update, 1, 100);
        sqlite3_bind_double(update, 2, 0);
        sqlite3_bind_int(update, 3, 0);
        sqlite3_bind_double(update, 4, 90);
        sqlite3_bind_double(update, 5, 10);
        sqlite3_bind_int(update, 6, (row + round) % 6);
        sqlite3_bind_int(update, 7, row);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

double millisecondsOf(const std::function<void()>& work) {
    const auto begin = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
        .count();
}

// The page shown in engineering mode; each iteration opens the editor on the hour (not
// timed), sets another level and closes it with OK (the time reported). Each iteration
// then makes the baseline's write-back of the `rows` rows the page holds, on a copy of the
// table beside it, so that both meet the disk alike; the counters give its time and the
// ratio.
void CloseTheEditor(benchmark::State& state, const ProjectCopy& copy, int rows) {
    const fs::path baselineDatabase = copy.definitions().parent_path() / "Baseline.mdb";
    fs::copy_file(copy.definitions(), baselineDatabase);
    runtime::EnvironmentOptions options;
    options.projectDir = copy.project().string();
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    app::PanelHost host(environment);
    host.create();
    host.show();
    runtime::PageDriver& page = host.driver();
    page.clickFooterKey(4);
    int round = 0;
    double closing = 0, updating = 0;
    for (auto _ : state) {
        ++round;
        page.click("Sollwert(8)");
        host::DefinitionInput* editor = page.openDefinitionInput();
        if (!editor) {
            state.SkipWithError("the editor did not open");
            break;
        }
        page.enterDefinition(*editor, static_cast<std::int16_t>(round % 6), std::nullopt,
                             std::nullopt);
        const double close = millisecondsOf([&] { page.closeDefinitionInput(*editor); });
        state.SetIterationTime(close / 1000);
        closing += close;
        updating += millisecondsOf([&] { preparedUpdates(baselineDatabase, rows, round); });
    }
    if (!environment.takeErrors().empty()) state.SkipWithError("a failure was reported");
    if (round > 0) {
        state.counters["baseline_ms"] = updating / round;
        state.counters["ratio"] = closing / updating;
    }
}

void CloseTheEditorOverTheDemoDefinitions(benchmark::State& state) {
    ProjectCopy copy;
    CloseTheEditor(state, copy, 13);  // the rows of machine type 0 come first
}
BENCHMARK(CloseTheEditorOverTheDemoDefinitions)->UseManualTime()->Unit(benchmark::kMillisecond);

void CloseTheEditorOverAThousandDefinitions(benchmark::State& state) {
    ProjectCopy copy;
    execute(copy.definitions(), kThousandRows);
    CloseTheEditor(state, copy, 1000);
}
BENCHMARK(CloseTheEditorOverAThousandDefinitions)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
