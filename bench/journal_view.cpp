// SPDX-License-Identifier: MIT
// The engineer's journal view over a journal of 1,000,000 rows: the time until its first
// rows are shown, and a scroll to the oldest row; each with the growth of the process's
// peak resident memory (VmHWM, reset before) as the counter peak_mb. docs/performance.md
// gives the figures.

#include "app/views/journal_view.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "runtime/core/file_system.h"
#include "runtime/core/simulated_clock.h"
#include "runtime/core/variable_store.h"

namespace {

namespace fs = std::filesystem;
using namespace velkaro;

constexpr int kRows = 1'000'000;
// Limits that archive none of the rows.
constexpr runtime::JournalLimits kLimits{100'000, 10 * kRows};

// The resident memory's high-water mark in MB, after resetting it when `reset`.
double peakMb(bool reset = false) {
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A journal of kRows rows of the kinds the page records, made once for the program.
struct MillionRows {
    fs::path dir;
    std::string path;
    runtime::PosixFileSystem disk;
    runtime::SimulatedClock clock{[] { return std::int64_t{0}; }, disk, "", std::cerr};
    runtime::VariableStore variables;

    MillionRows() {
        std::string pattern = (fs::temp_directory_path() / "velkaro-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
        dir = pattern;
        path = (dir / "velkaro-journal.db").string();
        {
            runtime::Journal journal(path, "press-7", clock, variables, nullptr, kLimits);
            journal.record({"variable", "Ch-1.intern<.ocxname>", "", "String Velkaro"});
            journal.flush();
        }
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO journal (time, panel, level, machine, kind, target,"
                           " old_value, new_value, source) VALUES (printf('2026-%02d-%02d "
                           "%02d:%02d:00', ?1 / 100000 % 12 + 1, ?1 / 4000 % 28 + 1, ?1 / 60 "
                           "% 24, ?1 % 60), 'press-7', '5', '3', ?2, ?3, ?4, ?5, '')",
                           -1, &insert, nullptr);
        for (int i = 1; i < kRows; ++i) {
            const bool variable = i % 3 != 0;
            const std::string target = variable ? "Ch-1.param_client<.sprache>"
                                                : "C:\\MorvekPresets.ini [Project] Language";
            const std::string before = (variable ? "Integer " : "") + std::to_string(1031 + i % 2);
            const std::string after = (variable ? "Integer " : "") + std::to_string(1032 - i % 2);
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_text(insert, 2, variable ? "variable" : "ini", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, target.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, before.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, after.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~MillionRows() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

MillionRows& millionRows() {
    static MillionRows rows;
    return rows;
}

void showAt1024(app::JournalView& view) {
    view.resize(1024, 600);
    view.show();
}

// Opening the view until its first rows are drawn: the newest rows, read from the file.
void JournalView_FirstRows(benchmark::State& state) {
    MillionRows& rows = millionRows();
    runtime::Journal journal(rows.path, "press-7", rows.clock, rows.variables, nullptr, kLimits);
    const double before = peakMb(true);
    for (auto _ : state) {
        app::JournalView view(journal);
        showAt1024(view);
        benchmark::DoNotOptimize(view.grab());
    }
    state.counters["peak_mb"] = peakMb() - before;
}
BENCHMARK(JournalView_FirstRows)->Unit(benchmark::kMillisecond);

// Scrolling from the newest row to the oldest, 50 screens at a time, each stop drawn: every
// id is fetched, and the rows of 20,000 screens are read.
void JournalView_ScrollAll(benchmark::State& state) {
    MillionRows& rows = millionRows();
    runtime::Journal journal(rows.path, "press-7", rows.clock, rows.variables, nullptr, kLimits);
    const double before = peakMb(true);
    for (auto _ : state) {
        app::JournalView view(journal);
        showAt1024(view);
        auto* table = view.findChild<QTableView*>();
        QScrollBar* bar = table->verticalScrollBar();
        while (bar->value() < bar->maximum() || view.model()->canFetchMore({})) {
            bar->setValue(bar->value() + 50 * bar->pageStep());
            QCoreApplication::processEvents();  // the view asks for more and draws
        }
        state.counters["rows"] = view.model()->rowCount();
    }
    state.counters["peak_mb"] = peakMb() - before;
}
BENCHMARK(JournalView_ScrollAll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
