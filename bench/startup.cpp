// SPDX-License-Identifier: MIT
// Start-up: from the start of the process to the first painted frame of its window on a
// panel's screen (of the page's size, where the window shows the page alone),
// velkaro-panel showing the demo project beside a bare Qt program that creates the widgets
// of that frame and paints the same pixels (bench-bare-panel, fed with the shown widgets of
// the page, each widget's own painting as its pixels). Each round starts the program anew
// through bench-small-parent and takes the time to the line it prints at its first frame;
// "cpu_ms" is its processor time and "rss_mb" its peak resident memory until then, as it
// reports them.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/hosting/panel_host.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"
#include "support/demo_project_copy.h"
#include "support/offscreen_screen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace velkaro;

// Writes the widgets the page shows into `directory`, as bench-bare-panel reads them:
// parents before their children, each widget's own painting (its background and drawing,
// no children) as its pixels. Returns the page's size.
QSize describePage(const bench::DemoProjectCopy& copy, const fs::path& directory) {
    runtime::EnvironmentOptions options;
    options.projectDir = copy.project().string();
    options.stateDir = (copy.root() / "described").string();
    options.driveC = copy.driveC().string();
    options.mode = runtime::RunMode::Window;
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    app::PanelHost host(environment);
    host.create();
    QWidget& page = host.site().widget();
    page.show();
    host.show();
    QCoreApplication::processEvents();
    QFile list(QString::fromStdString((directory / "widgets.txt").string()));
    if (!list.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot describe the page");
    QTextStream lines(&list);
    std::map<const QWidget*, int> numbers;
    const auto describe = [&](auto& self, QWidget* widget, int parent) -> void {
        const int number = static_cast<int>(numbers.size());
        numbers[widget] = number;
        const QRect g = widget->geometry();
        lines << number << ' ' << parent << ' ' << g.x() << ' ' << g.y() << ' ' << g.width() << ' '
              << g.height() << '\n';
        QImage own(widget->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        own.fill(Qt::transparent);
        widget->render(&own, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        QFile pixels(QString::fromStdString((directory / std::to_string(number)).string()));
        if (!pixels.open(QIODevice::WriteOnly) ||
            pixels.write(reinterpret_cast<const char*>(own.constBits()), own.sizeInBytes()) !=
                own.sizeInBytes())
            throw std::runtime_error("cannot write the widgets' pixels");
        for (QWidget* child :
             widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) self(self, child, number);
        }
    };
    describe(describe, &page, -1);
    host.terminate();
    return page.size();
}

// What both programs start on: a copy of the demo project, the page's widgets described,
// and a screen of the page's size for them when the benchmark runs offscreen.
struct Start {
    Start() {
        fs::create_directories(widgets());
        const QSize page = describePage(copy, widgets());
        if (const char* platform = std::getenv("QT_QPA_PLATFORM");
            platform && std::string(platform).starts_with("offscreen"))
            screen = std::make_unique<bench::OffscreenScreen>(page.width(), page.height());
    }
    fs::path widgets() const { return copy.root() / "widgets"; }
    fs::path state() const { return copy.root() / "state"; }

    bench::DemoProjectCopy copy;
    std::unique_ptr<bench::OffscreenScreen> screen;
};

Start& start() {
    static Start once;
    return once;
}

struct FirstFrame {
    double seconds, processorMs, residentKb;
};

// bench-small-parent starting `arguments` on request, with the panel's screen.
class SmallParent {
  public:
    explicit SmallParent(const std::vector<std::string>& arguments) {
        std::vector<std::string> texts = {VELKARO_SMALL_PARENT_PROGRAM};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts) argv.push_back(text.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) {
            if (!std::string(*variable).starts_with("QT_QPA_PLATFORM=") || !start().screen)
                variables.emplace_back(*variable);
        }
        if (start().screen) variables.push_back("QT_QPA_PLATFORM=" + start().screen->platform());
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);

        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const int spawned =
            posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        requests_ = in[1];
        answers_ = fdopen(out[0], "r");
        if (spawned != 0) {
            pid_ = 0;
            throw std::runtime_error("cannot start " + texts[0]);
        }
    }
    ~SmallParent() {
        close(requests_);
        if (answers_) fclose(answers_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    SmallParent(const SmallParent&) = delete;
    SmallParent& operator=(const SmallParent&) = delete;

    // Starts the program once and waits for its line at the first frame ("first frame:
    // processor P ms, resident R KB").
    FirstFrame run() {
        FirstFrame frame{0, 0, 0};
        char line[512] = "";
        if (write(requests_, "\n", 1) != 1 || !std::fgets(line, sizeof line, answers_) ||
            std::sscanf(line, "%lf first frame: processor %lf ms, resident %lf KB", &frame.seconds,
                        &frame.processorMs, &frame.residentKb) != 3 ||
            frame.seconds < 0)
            throw std::runtime_error(std::string("the program reported no first frame: ") + line);
        return frame;
    }

  private:
    pid_t pid_ = 0;
    int requests_ = -1;
    FILE* answers_ = nullptr;
};

// Times the start-up; a first start, not timed, leaves the state a later start finds.
void measure(benchmark::State& state, const std::vector<std::string>& arguments) {
    double processor = 0, resident = 0;
    try {
        SmallParent parent(arguments);
        parent.run();
        for (auto _ : state) {
            const FirstFrame frame = parent.run();
            state.SetIterationTime(frame.seconds);
            processor += frame.processorMs;
            resident += frame.residentKb / 1024;
        }
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
    state.counters["rss_mb"] = benchmark::Counter(resident, benchmark::Counter::kAvgIterations);
}

void Startup_Ours(benchmark::State& state) {
    state.SetLabel("real <= 1.3 x; rss_mb <= 1.15 x; confined real <= 1000 ms");
    measure(state, {VELKARO_PANEL_PROGRAM, "--project", start().copy.project().string(), "--state",
                    start().state().string(), "--drive-c", start().copy.driveC().string(),
                    "--report-first-frame"});
}
BENCHMARK(Startup_Ours)->UseManualTime()->Unit(benchmark::kMillisecond);

void Startup_Vs_BareQt(benchmark::State& state) {
    measure(state, {VELKARO_BARE_PANEL_PROGRAM, start().widgets().string()});
}
BENCHMARK(Startup_Vs_BareQt)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
