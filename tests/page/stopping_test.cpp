// SPDX-License-Identifier: MIT
// SIGTERM (systemctl stop) and SIGINT (Ctrl+C) end a window run in order: the page's
// termination runs and the program exits with status 0. The termination closes the
// language database; the demo's catalogue in WAL mode shows it, since SQLite removes the
// WAL file when its last connection closes and leaves it behind a killed process.

#include <signal.h>

#include <QProcess>
#include <chrono>
#include <thread>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// Starts velkaro-panel as a window run (offscreen) on the copy `demo`.
void startWindowRun(QProcess& panel, const DemoProjectCopy& demo) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    panel.setProcessEnvironment(environment);
    panel.start(VELKARO_PANEL,
                {"--project", QString::fromStdString(demo.project().string()), "--state",
                 QString::fromStdString((demo.root() / "state").string())});
}

TEST(Stopping, ASignalEndsAWindowRunWithThePagesTermination) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        DemoProjectCopy demo;
        const fs::path catalogue = demo.project() / "Program/Panvex.mdb";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(catalogue.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);

        QProcess panel;
        startWindowRun(panel, demo);
        ASSERT_TRUE(panel.waitForStarted());
        const fs::path wal = catalogue.string() + "-wal";
        for (int waited = 0; !fs::exists(wal) && waited < 600; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(wal)) << "the page never opened its language database";

        ::kill(static_cast<pid_t>(panel.processId()), signal);
        ASSERT_TRUE(panel.waitForFinished(30000));
        EXPECT_EQ(panel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(panel.exitCode(), 0);
        EXPECT_FALSE(fs::exists(wal)) << "the language database was never closed";
        EXPECT_EQ(panel.readAllStandardError().toStdString(), "");
    }
}

// A signal while a box of the page's creation is open (it stands over the page once the
// window is shown) ends the run too, not only the box.
TEST(Stopping, ASignalDuringAMessageBoxOfCreationEndsTheRun) {
    DemoProjectCopy demo;
    fs::remove(demo.project() / "Program/Panvex.mdb");  // a box at creation says so
    QProcess panel;
    startWindowRun(panel, demo);
    ASSERT_TRUE(panel.waitForStarted());
    // A signal before the box opens must end the run as well.
    std::this_thread::sleep_for(std::chrono::seconds(2));

    ::kill(static_cast<pid_t>(panel.processId()), SIGTERM);
    const bool ended = panel.waitForFinished(20000);
    if (!ended) panel.kill();
    ASSERT_TRUE(ended) << "the run went on after the box closed";
    EXPECT_EQ(panel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(panel.exitCode(), 0);
}

}  // namespace
}  // namespace velkaro::testing
