// SPDX-License-Identifier: MIT
// A write-back after another program renumbered the rows: 1000 rows, each checked at its
// old bookmark, not found there, searched for and written where it moved, in one
// transaction, on tables of 1000 to 30,000 rows. The search reads the table once, so the
// time grows with the rows written, not with their product with the table's.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/sqlite_database.h"

namespace {

namespace fs = std::filesystem;
using namespace velkaro;

constexpr int kWritten = 1000;

void RowCheck_Renumbered(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "velkaro-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    const std::string path = (fs::path(pattern) / "defs.db").string();
    runtime::SqliteDatabases databases;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE defs (machine_type INTEGER, name TEXT, max REAL, pass INTEGER);"
                     "BEGIN",
                     nullptr, nullptr, nullptr);
        for (int r = 1; r <= rows; ++r)
            sqlite3_exec(
                db, ("INSERT INTO defs VALUES (0, 's" + std::to_string(r) + "', 10, 1)").c_str(),
                nullptr, nullptr, nullptr);
        // Another program renumbered every row.
        sqlite3_exec(db, "UPDATE defs SET rowid = rowid + 1000000; COMMIT", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        state.ResumeTiming();
        auto database = databases.open(path);
        auto writer = database->openRowWriter("defs", {"machine_type", "name"}, {"max", "pass"});
        database->beginTrans();
        for (int r = 1; r <= kWritten; ++r) {
            const std::vector<Variant> key{Variant(std::int16_t{0}),
                                           Variant("s" + std::to_string(r))};
            const std::vector<Variant> before{Variant(10.0), Variant(std::int16_t{1})};
            const std::vector<Variant> after{Variant(20.0), Variant(std::int16_t{2})};
            if (writer->write(std::to_string(r), key, before, after) !=
                host::RowWriter::Outcome::Written) {
                const std::vector<std::string> moved = writer->find(key, before);
                if (moved.size() == 1) writer->write(moved[0], key, before, after);
            }
        }
        database->commitTrans();
        database->close();
    }
    fs::remove_all(pattern);
}
BENCHMARK(RowCheck_Renumbered)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
