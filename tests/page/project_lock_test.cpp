// SPDX-License-Identifier: MIT
// Two window runs on one project would lose each other's edits: the second says which
// process has the project and does not open it, also when it is another user's run that
// may not write the lock file.

#include "runtime/core/project_lock.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The hold is taken here, by root, under a umask that lets others read the lock file and
// under one that would not; a window run of the user nobody, who may not write it, must
// still see the hold, and runs once the hold is given up. Should it open the page,
// --report-first-frame ends it at once, and all it writes lies in directories of nobody's inside
// the test's own.
TEST(ProjectLock, AnotherUsersRunThatMayNotWriteTheLockFileIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "a run of another user is started by root only";
    constexpr uid_t kNobody = 65534;
    const struct {
        const char* name;
        mode_t mask;
        bool held;
    } cases[] = {
        {"umask 022", 022, true}, {"umask 077", 077, true}, {"no run holds it", 022, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoProjectCopy demo;
        fs::permissions(demo.root(), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        const fs::path home = demo.root() / "nobody";
        for (const fs::path& dir : {home, home / "state", home / "drive-c", home / "runtime"}) {
            fs::create_directory(dir);
            ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
            fs::permissions(dir, fs::perms::owner_all);
        }
        const mode_t saved = ::umask(c.mask);
        std::string holder;
        std::optional<runtime::ProjectLock> lock =
            runtime::ProjectLock::take(demo.project().string(), holder);
        ::umask(saved);
        ASSERT_TRUE(lock.has_value()) << holder;
        if (!c.held) lock.reset();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            environment.remove(name);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "runtime").string()));
        QProcess other;
        other.setProcessEnvironment(environment);
        const QString nobody = QString::number(kNobody);
        other.start("setpriv",
                    {"--reuid=" + nobody, "--regid=" + nobody, "--clear-groups", "--",
                     VELKARO_PANEL, "--project", QString::fromStdString(demo.project().string()),
                     "--state", QString::fromStdString((home / "state").string()), "--drive-c",
                     QString::fromStdString((home / "drive-c").string()), "--report-first-frame"});
        ASSERT_TRUE(other.waitForFinished(120000));
        const std::string err = other.readAllStandardError().toStdString();
        if (!c.held) {
            EXPECT_EQ(other.exitCode(), 0) << err;
            continue;
        }
        EXPECT_EQ(other.exitCode(), 1) << other.readAllStandardOutput().toStdString();
        EXPECT_EQ(err, "velkaro-panel: the project " + demo.project().string() +
                           " is in use by test_page (process " + std::to_string(::getpid()) +
                           "); it is not opened a second time.\n");
    }
}

}  // namespace
}  // namespace velkaro::testing
