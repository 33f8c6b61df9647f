// SPDX-License-Identifier: MIT
// Start-up: from the start of the process to the first painted frame of its window,
// velkaro-panel showing the demo project beside a bare Qt program that creates the same
// widgets and paints the same pixels (bench-bare-panel, fed with the widgets of the real
// window, each widget's own painting as its pixels). Each round starts the program anew and
// takes the time to the line it prints at its first frame; "cpu_ms" is its processor time
// and "rss_mb" its peak resident memory until then, as it reports them.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QTextStream>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/window/panel_window.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace velkaro;

fs::path temporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "velkaro-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    return pattern;
}

struct Scratch {
    fs::path root = temporaryDirectory();
    ~Scratch() { fs::remove_all(root); }
};

// Writes the widgets of the page in velkaro-panel's window into `directory`, as
// bench-bare-panel reads them: parents before their children, each widget's own painting
// (its background and drawing, no children) as its pixels.
void describeWindow(const fs::path& directory, const fs::path& state) {
    runtime::EnvironmentOptions options;
    options.projectDir = VELKARO_DEMO_PROJECT;
    options.stateDir = state.string();
    options.driveC = (state / "drive-c").string();
    options.mode = runtime::RunMode::Window;
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    app::PanelWindow window(environment, app::WindowForm::Windowed);
    QCoreApplication::processEvents();
    QWidget* page =
        window.centralWidget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QFile list(QString::fromStdString((directory / "widgets.txt").string()));
    if (!page || !list.open(QIODevice::WriteOnly)) throw std::runtime_error("no page to describe");
    QTextStream lines(&list);
    std::map<const QWidget*, int> numbers;
    const auto describe = [&](auto& self, QWidget* widget, int parent) -> void {
        const int number = static_cast<int>(numbers.size());
        numbers[widget] = number;
        const QRect g = widget->geometry();
        lines << number << ' ' << parent << ' ' << g.x() << ' ' << g.y() << ' ' << g.width() << ' '
              << g.height() << ' ' << (widget->isVisibleTo(widget->parentWidget()) ? 1 : 0) << '\n';
        QImage own(widget->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        own.fill(Qt::transparent);
        widget->render(&own, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        QFile pixels(QString::fromStdString((directory / std::to_string(number)).string()));
        if (!pixels.open(QIODevice::WriteOnly) ||
            pixels.write(reinterpret_cast<const char*>(own.constBits()), own.sizeInBytes()) !=
                own.sizeInBytes())
            throw std::runtime_error("cannot write the widgets' pixels");
        for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            self(self, child, number);
    };
    describe(describe, page, -1);
}

struct FirstFrame {
    double seconds, processorMs, residentKb;
};

// Starts `arguments` with its standard output on a pipe, waits for the line it prints at
// its first frame ("first frame: processor P ms, resident R KB"), then for its end.
FirstFrame runToFirstFrame(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + arguments[0]);
    }
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    FirstFrame frame{seconds, 0, 0};
    if (std::sscanf(line.c_str(), "first frame: processor %lf ms, resident %lf KB",
                    &frame.processorMs, &frame.residentKb) != 2 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " reported no first frame: " + line);
    return frame;
}

// Times the start-up; a first start, not timed, leaves the state a later start finds.
void measure(benchmark::State& state, const std::vector<std::string>& arguments) {
    double processor = 0, resident = 0;
    try {
        runToFirstFrame(arguments);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    for (auto _ : state) {
        try {
            const FirstFrame frame = runToFirstFrame(arguments);
            state.SetIterationTime(frame.seconds);
            processor += frame.processorMs;
            resident += frame.residentKb / 1024;
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            break;
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
    state.counters["rss_mb"] = benchmark::Counter(resident, benchmark::Counter::kAvgIterations);
}

void Startup_Ours(benchmark::State& state) {
    state.SetLabel("real <= 1.0 x; rss_mb <= 1.1 x; confined real <= 1000 ms");
    Scratch scratch;
    measure(state, {VELKARO_PANEL_PROGRAM, "--project", VELKARO_DEMO_PROJECT, "--state",
                    scratch.root.string(), "--drive-c", (scratch.root / "drive-c").string(),
                    "--report-first-frame"});
}
BENCHMARK(Startup_Ours)->UseManualTime()->Unit(benchmark::kMillisecond);

void Startup_Vs_BareQt(benchmark::State& state) {
    Scratch scratch;
    fs::create_directories(scratch.root / "widgets");
    describeWindow(scratch.root / "widgets", scratch.root / "state");
    measure(state, {VELKARO_BARE_PANEL_PROGRAM, (scratch.root / "widgets").string()});
}
BENCHMARK(Startup_Vs_BareQt)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
