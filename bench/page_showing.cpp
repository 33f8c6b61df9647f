// SPDX-License-Identifier: MIT
// A second showing of the presets page in a running process (what the operator waits for
// when the HMI switches back to the page), beside the work it stands for done directly
// with SQLite and Qt: the machine's definitions, the footer-key file and the pictures that
// the showing loads again (the flag pole and the two flags).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QImage>
#include <QMap>
#include <string>

#include "app/hosting/panel_host.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"

namespace {

using namespace velkaro;

const std::string kProject = VELKARO_DEMO_PROJECT;

void PageShowing_Ours(benchmark::State& state) {
    state.SetLabel("cpu <= 1.5 x");
    runtime::EnvironmentOptions options;
    options.projectDir = kProject;
    // A window run: its surfaces do not record their drawing.
    options.mode = runtime::RunMode::Window;
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    app::PanelHost host(environment);
    environment.variables().write("Ch-1.intern<.passwort>", std::int16_t(5));  // both flags
    host.create();
    host.show();
    for (auto _ : state) {
        state.PauseTiming();
        host.hide();
        state.ResumeTiming();
        host.show();
    }
}
BENCHMARK(PageShowing_Ours)->Unit(benchmark::kMillisecond);

// The rows of machine type 0, as the showing reads them.
int loadDefinitions(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM PRESET_DEFS", -1, &query, nullptr);
    int rows = 0;
    double sum = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        if (sqlite3_column_int(query, 0) != 0) continue;
        benchmark::DoNotOptimize(sqlite3_column_text(query, 1));
        for (int column = 2; column < sqlite3_column_count(query); ++column)
            sum += sqlite3_column_double(query, column);
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

// The footer-key file as section/key -> value.
QMap<QByteArray, QByteArray> loadIni(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QMap<QByteArray, QByteArray> entries;
    QByteArray section;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith('[')) {
            section = text.mid(1, text.indexOf(']') - 1).toUpper();
        } else if (const qsizetype equals = text.indexOf('='); equals > 0) {
            entries.insert(section + '/' + text.left(equals).toUpper(), text.mid(equals + 1));
        }
    }
    return entries;
}

void PageShowing_Vs_DirectLoading(benchmark::State& state) {
    const QString project = QString::fromStdString(kProject);
    for (auto _ : state) {
        benchmark::DoNotOptimize(loadDefinitions(kProject + "/Velkaro/Velkaro.mdb"));
        benchmark::DoNotOptimize(loadIni(project + "/Velkaro/Velkaro.ini"));
        for (const char* picture : {"/Velkaro/Velkaro_flagpost_1024.gif",
                                    "/Standard/flag_1_1024.bmp", "/Standard/flag_2_1024.bmp"}) {
            QImage image(project + picture);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}
BENCHMARK(PageShowing_Vs_DirectLoading)->Unit(benchmark::kMillisecond);

}  // namespace
