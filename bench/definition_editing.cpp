// SPDX-License-Identifier: MIT
// What the engineer waits for when the definition editor closes: the copy-back into the
// page's definitions, the write-back of the changed row in one transaction, the new entry
// limits and the presentation, until the page is idle again. With the demo project's
// 13 definitions and with a table of 1000 rows, each beside the baseline of one prepared
// UPDATE per row in one transaction.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/hosting/panel_host.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"
#include "runtime/widgets/page_driver.h"
#include "support/demo_project_copy.h"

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

// The demo project's definitions database in `copy`.
fs::path definitionsOf(const bench::DemoProjectCopy& copy) {
    return copy.project() / "Velkaro" / "Velkaro.mdb";
}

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

// A copy of the demo project whose PRESET_DEFS holds `rows` rows of machine type 0: the
// demo's 13 rows come first, more are added.
struct Definitions {
    explicit Definitions(int rows) {
        if (rows > 13) execute(definitionsOf(copy), kThousandRows);
    }
    bench::DemoProjectCopy copy;
};

// The page shown in engineering mode; each iteration opens the editor on the hour and sets
// another level (not timed) and closes it with OK.
void EditorClose_Ours(benchmark::State& state) {
    state.SetLabel(state.range(0) > 13 ? "real <= 1.5 x" : "real <= 5 ms");
    Definitions definitions(static_cast<int>(state.range(0)));
    runtime::EnvironmentOptions options;
    options.projectDir = definitions.copy.project().string();
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    app::PanelHost host(environment);
    environment.variables().write("Ch-1.intern<.passwort>", std::int16_t(5));  // the engineer's
    host.create();
    host.show();
    runtime::PageDriver& page = host.driver();
    page.clickFooterKey(4);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        page.click("Sollwert(8)");
        host::DefinitionInput* editor = page.openDefinitionInput();
        if (!editor) {
            state.SkipWithError("the editor did not open");
            break;
        }
        page.enterDefinition(*editor, static_cast<std::int16_t>(round % 6), std::nullopt,
                             std::nullopt);
        state.ResumeTiming();
        page.closeDefinitionInput(*editor);
    }
    if (!environment.takeErrors().empty()) state.SkipWithError("a failure was reported");
}
BENCHMARK(EditorClose_Ours)->Arg(13)->Arg(1000)->Unit(benchmark::kMillisecond);

void EditorClose_Vs_PreparedUpdates(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Definitions definitions(rows);
    int round = 0;
    for (auto _ : state) preparedUpdates(definitionsOf(definitions.copy), rows, ++round);
}
BENCHMARK(EditorClose_Vs_PreparedUpdates)->Arg(13)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
