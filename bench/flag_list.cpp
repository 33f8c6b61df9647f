// SPDX-License-Identifier: MIT
// Opening the flag list of an installation with 100 flags and scrolling it by one row, as the
// component does it (catalogue, texts, file tests and pictures through the runtime) and, side
// by side, the same reads and picture decodes made with SQLite and Qt directly.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "flags/flag_selection.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"
#include "runtime/widgets/page_site.h"
#include "storage/language_catalogue.h"
#include "support/demo_project_copy.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFlags = 100;
constexpr int kRows = 10;
constexpr int kStartFlag = 50;

void execute(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

std::string flagPath(const fs::path& project, int n) {
    return (project / "Standard" / ("flag_" + std::to_string(n) + "_1024.bmp")).string();
}

// The demo project with flags 0 to 99 at 1024 pixels: pictures of 1 to 99 and a language
// name of every flag.
class HundredFlags {
  public:
    HundredFlags() {
        for (int n = 1; n < kFlags; ++n) {
            if (fs::exists(flagPath(project(), n))) continue;
            QImage flag(48, 30, QImage::Format_RGB888);
            flag.fill(QColor::fromHsv(n * 7 % 360, 200, 200));
            flag.save(QString::fromStdString(flagPath(project(), n)), "BMP");
        }
        sqlite3* db = nullptr;
        sqlite3_open((project() / "Program/Texts.db").c_str(), &db);
        execute(db, "BEGIN");
        for (int n = 0; n < kFlags; ++n)
            execute(db, "INSERT INTO TTexts SELECT 'Language." + std::to_string(n) +
                            "', 1031, 'Sprache " + std::to_string(n) +
                            "' WHERE NOT EXISTS (SELECT 1 FROM TTexts WHERE TextKey = 'Language." +
                            std::to_string(n) + "' AND LCID = 1031)");
        execute(db, "COMMIT");
        sqlite3_close(db);
    }

    fs::path project() const { return copy_.project(); }

  private:
    velkaro::bench::DemoProjectCopy copy_;
};

HundredFlags& installation() {
    static HundredFlags flags;
    return flags;
}

// The component's flag list on its own site over the runtime of a script run.
struct ComponentList {
    velkaro::runtime::Environment environment{[] {
        velkaro::runtime::EnvironmentOptions options;
        options.projectDir = installation().project().string();
        return options;
    }()};
    velkaro::host::PlatformScope scope{environment.services()};
    velkaro::runtime::PageSite site{environment.controlContext(), "FlagSelection"};
    std::unique_ptr<velkaro::FlagSelection> list;

    ComponentList() {
        environment.variables().write("parameter<.aufloesung>", std::int16_t{1024});
        list = std::make_unique<velkaro::FlagSelection>(site.site());
        list->UserControl_Initialize();
        site.site().setVisible(true);
    }

    void open() {
        velkaro::SprachenEinlesen();
        list->Start(kStartFlag, 1, true);
    }
};

void FlagListOpen_Ours(benchmark::State& state) {
    state.SetLabel("cpu <= 1.5 x");
    ComponentList component;
    for (auto _ : state) component.open();
    if (component.list->Anzahl != kFlags) state.SkipWithError("not 100 flags");
}
BENCHMARK(FlagListOpen_Ours)->Unit(benchmark::kMicrosecond);

void FlagListScroll_Ours(benchmark::State& state) {
    state.SetLabel("cpu <= 1.5 x");
    ComponentList component;
    component.open();
    bool down = false;
    for (auto _ : state) {
        if (down)
            component.list->Down_Click();
        else
            component.list->Up_Click();
        down = !down;
    }
}
BENCHMARK(FlagListScroll_Ours)->Unit(benchmark::kMicrosecond);

// The same work made directly: the language table and the texts read with SQLite, the
// pictures tested and decoded with Qt.
struct DirectList {
    fs::path project = installation().project();
    sqlite3* texts = nullptr;
    sqlite3_stmt* text = nullptr;
    std::vector<std::string> names;
    std::vector<QImage> rows;

    DirectList() {
        sqlite3_open_v2((project / "Program/Texts.db").c_str(), &texts, SQLITE_OPEN_READONLY,
                        nullptr);
        sqlite3_prepare_v2(texts, "SELECT Text FROM TTexts WHERE TextKey = ? AND LCID = 1031", -1,
                           &text, nullptr);
    }
    ~DirectList() {
        sqlite3_finalize(text);
        sqlite3_close(texts);
    }

    std::string name(int n) {
        const std::string key = "Language." + std::to_string(n);
        sqlite3_bind_text(text, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string result = sqlite3_step(text) == SQLITE_ROW
                                 ? reinterpret_cast<const char*>(sqlite3_column_text(text, 0))
                                 : "@" + key;
        sqlite3_reset(text);
        return result;
    }

    void readCatalogue() {
        sqlite3* db = nullptr;
        sqlite3_stmt* rowsOf = nullptr;
        sqlite3_open_v2((project / "Program/Panvex.mdb").c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
        sqlite3_prepare_v2(db, "SELECT LCID, KBLayout, Font, Flag FROM TLanguages", -1, &rowsOf,
                           nullptr);
        while (sqlite3_step(rowsOf) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(rowsOf, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(rowsOf, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(rowsOf, 2));
            benchmark::DoNotOptimize(sqlite3_column_int(rowsOf, 3));
        }
        sqlite3_finalize(rowsOf);
        sqlite3_close(db);
    }

    // The rows from list position `first` on: the names and pictures of ten flags, and the
    // preview of the selected flag when it is among them.
    void showRows(int first) {
        names.clear();
        rows.clear();
        for (int p = first; p < first + kRows; ++p) {
            names.push_back(name(p));
            rows.emplace_back(QString::fromStdString(flagPath(project, p)));
        }
        if (kStartFlag >= first && kStartFlag < first + kRows)
            rows.emplace_back(QString::fromStdString(flagPath(project, kStartFlag)));
    }

    void open() {
        readCatalogue();
        for (int n = 0; n < kFlags; ++n) {
            std::error_code error;
            benchmark::DoNotOptimize(fs::is_regular_file(flagPath(project, n), error));
            benchmark::DoNotOptimize(name(n));
        }
        showRows(kStartFlag);
    }
};

void FlagListOpen_Vs_Direct(benchmark::State& state) {
    DirectList direct;
    for (auto _ : state) direct.open();
}
BENCHMARK(FlagListOpen_Vs_Direct)->Unit(benchmark::kMicrosecond);

// Scrolling redraws the ten rows: their names read and their pictures decoded again.
void FlagListScroll_Vs_Direct(benchmark::State& state) {
    DirectList direct;
    bool down = false;
    for (auto _ : state) {
        direct.showRows(down ? kStartFlag : kStartFlag + 1);
        down = !down;
    }
}
BENCHMARK(FlagListScroll_Vs_Direct)->Unit(benchmark::kMicrosecond);

}  // namespace
