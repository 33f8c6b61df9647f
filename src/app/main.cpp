// SPDX-License-Identifier: MIT
// velkaro-panel: hosts the presets page in a window, or runs it from an automation script.

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QThreadPool>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/command_line.h"
#include "app/first_frame.h"
#include "app/hosting/component_environment.h"
#include "app/installed_project.h"
#include "app/new_project.h"
#include "app/scripts/script_reader.h"
#include "app/scripts/script_runner.h"
#include "app/termination_signals.h"
#include "app/user_commands.h"
#include "app/window/panel_window.h"
#include "host/platform.h"
#include "runtime/core/installation.h"
#include "runtime/core/project_lock.h"
#include "runtime/widgets/fonts/fonts.h"

namespace {

// Where a window run keeps its state when --state is not given, so that the error log,
// the simulated clock and the files written below C:\ survive the run.
std::string defaultWindowState() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        return std::string(state) + "/velkaro";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/state/velkaro";
    return {};
}

// Qt warns on every start when XDG_RUNTIME_DIR is not set (root in a bare shell, a
// service). Give it the directory it would fall back to, made private to this user; one
// that is not ours or not private is left for Qt to judge and report.
void provideRuntimeDirectory() {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) return;
    const std::string dir = QDir::tempPath().toStdString() + "/runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    struct stat info {};
    if (lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
        (info.st_mode & 0777) == 0700)
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

bool hasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
           std::getenv("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velkaro;
    std::string error;
    const auto line = app::parseCommandLine({argv + 1, argv + argc}, error);
    if (!line) {
        std::cerr << "velkaro-panel: " << error << '\n';
        return 2;
    }
    if (line->request == app::Request::Help) {
        std::cout << app::usage();
        return 0;
    }
    if (const std::string refusal =
            app::refusedAsInstalled(line->project, runtime::installedDataDirectory());
        !refusal.empty()) {
        std::cerr << "velkaro-panel: " << refusal << '\n';
        return 1;
    }
    if (line->request == app::Request::NewProject) {
        if (const std::string refusal = app::writeNewProject(line->project); !refusal.empty()) {
            std::cerr << "velkaro-panel: " << refusal << '\n';
            return 1;
        }
        std::cout << "velkaro-panel: wrote a new HMI project into " << line->project << '\n';
        return 0;
    }
    if (line->request == app::Request::Version) {
        std::cout << "velkaro-panel " VELKARO_VERSION "\n";
        return 0;
    }
    switch (line->request) {
        case app::Request::AddUser:
            return app::addUser(line->project, line->user, line->level, std::cin, std::cout,
                                std::cerr);
        case app::Request::RemoveUser:
            return app::removeUser(line->project, line->user, std::cout, std::cerr);
        case app::Request::ListUsers:
            return app::listUsers(line->project, std::cout, std::cerr);
        default:
            break;
    }
    const bool scripted = !line->script.empty();
    if (scripted) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (!hasDisplay()) {
        std::cerr << "velkaro-panel: no display to show the page on.\n"
                     "Run it from an automation script instead, for example:\n"
                     "  "
                  << argv[0] << " --project " << line->project << " --script "
                  << (runtime::examplesDirectory() / "scripts/tour.txt").string() << "\n";
        return 1;
    }
    // Two window runs on one project would lose each other's edits.
    std::string holder;
    const std::optional<runtime::ProjectLock> projectLock =
        scripted ? std::nullopt : runtime::ProjectLock::take(line->project, holder);
    if (!scripted && !projectLock) {
        std::cerr << "velkaro-panel: the project " << line->project << " is in use by " << holder
                  << "; it is not opened a second time.\n";
        return 1;
    }
    provideRuntimeDirectory();
    runtime::installFonts();
    QApplication application(argc, argv);
    // The page is drawn on this thread alone: at its first frame Qt would start a pool of
    // threads, one for each core, to blend the page's layer span by span beneath its
    // controls, which costs a start more than it saves a frame.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    runtime::EnvironmentOptions options;
    options.projectDir = line->project;
    options.driveC = line->driveC;
    options.stateDir = line->state.empty() && !scripted ? defaultWindowState() : line->state;
    options.mode = scripted ? runtime::RunMode::Script : runtime::RunMode::Window;
    options.clock = line->realClock ? runtime::ClockKind::Real : runtime::ClockKind::Simulated;
    app::ComponentEnvironment environment(options);
    host::PlatformScope platform(environment.services());
    if (line->width) {
        environment.variables().write("parameter<.aufloesung>",
                                      Variant(static_cast<std::int32_t>(*line->width)).toInteger());
    }

    if (scripted) {
        app::ScriptRunner runner(environment, std::cout);
        if (line->script == "-") return runner.run(std::cin, std::cerr);
        if (const std::string refusal = app::refusedAsScript(line->script); !refusal.empty()) {
            std::cerr << "velkaro-panel: " << refusal << '\n';
            return 2;
        }
        std::ifstream script(line->script);
        if (!script) {
            std::cerr << "velkaro-panel: cannot open script " << line->script << '\n';
            return 2;
        }
        return runner.run(script, std::cerr);
    }
    app::TerminationSignals stopSignals;
    app::PanelWindow window(
        environment, line->kiosk ? std::optional(app::WindowForm::FullScreen) : std::nullopt);
    // A signal during the page's creation: the main loop would start anew and run on.
    if (stopSignals.received()) return 0;
    if (line->reportFirstFrame) new app::FirstFrameReport(window);
    return application.exec();
}
