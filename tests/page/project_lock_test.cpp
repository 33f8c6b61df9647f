// SPDX-License-Identifier: MIT
// Two window runs on one project would lose each other's edits: the second says which
// process has the project and does not open it.

#include "runtime/core/project_lock.h"

#include <signal.h>

#include <QProcess>
#include <chrono>
#include <thread>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

TEST(ProjectLock, ASecondWindowRunOnAProjectInUseSaysSoAndDoesNotOpenIt) {
    DemoProjectCopy demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const std::vector<std::string> window = {"--project", demo.project().string(), "--state",
                                             (demo.root() / "state").string()};
    QProcess first;
    first.setProcessEnvironment(environment);
    QStringList arguments;
    for (const std::string& argument : window) arguments << QString::fromStdString(argument);
    first.start(VELKARO_PANEL, arguments);
    ASSERT_TRUE(first.waitForStarted());
    const fs::path lock = demo.project() / runtime::ProjectLock::kFileName;
    std::string holder;
    for (int waited = 0; waited < 600; ++waited) {
        if (!runtime::ProjectLock::take(demo.project().string(), holder)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string pid = std::to_string(first.processId());
    ASSERT_EQ(holder, "velkaro-panel (process " + pid + ")");

    const PanelResult second = runPanel(window, environment);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "velkaro-panel: the project " + demo.project().string() +
                              " is in use by velkaro-panel (process " + pid +
                              "); it is not opened a second time.\n");
    // A script run is not held back: scripts try a project, they do not keep it.
    EXPECT_EQ(demo.run("create\n").status, 0);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_TRUE(runtime::ProjectLock::take(demo.project().string(), holder).has_value());
}

}  // namespace
}  // namespace velkaro::testing
