// SPDX-License-Identifier: MIT
// What the two waving flags cost the machine: the page on the whole screen at its own size,
// as on a panel, with both flags waving, side by side with a bare Qt program that redraws two
// widgets of the flags' size at their interval. Each runs the event loop for a few seconds; the
// counter "core_percent" is the process's processor time (user and system, all threads) over the
// wall time, in percent of one core, after a first second that shows and paints the window, and
// "quota_percent" the same in percent of the processor quota the process runs under. Each page
// width runs in a process of its own on an offscreen screen of exactly the page's size, so that
// no page is drawn scaled (under an X server, QT_QPA_PLATFORM=xcb draws on its screen instead).
// Argument: the page width (the flags' size and interval follow from it). The machine's other
// work shows in each figure; compare them over interleaved repetitions:
//     bench_flags_waving --benchmark_enable_random_interleaving=true --benchmark_repetitions=6

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/views/page_stage.h"
#include "app/window/panel_window.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"
#include "runtime/widgets/fonts/fonts.h"
#include "support/offscreen_screen.h"
#include "support/process_per_screen.h"
#include "support/processor_quota.h"

namespace {

using namespace velkaro;

constexpr int kSeconds = 5;

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runEventLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop for kSeconds and sets the counters for it. The first second,
// which shows the window and paints it whole, is not measured.
void measure(benchmark::State& state) {
    runEventLoop(1000);
    for (auto _ : state) {
        const double before = processorSeconds();
        QElapsedTimer wall;
        wall.start();
        runEventLoop(kSeconds * 1000);
        const double elapsed = wall.nsecsElapsed() / 1e9;
        state.SetIterationTime(elapsed);
        const double share = (processorSeconds() - before) / elapsed;
        state.counters["core_percent"] = 100 * share;
        state.counters["quota_percent"] = 100 * share / bench::processorQuota();
    }
}

// The demo flag at the screen width and the flag's interval for it (1 ms per 100 pixels).
struct FlagLook {
    QImage picture;
    int interval;
};

FlagLook flagLook(int width) {
    QImage picture(QString(VELKARO_DEMO_PROJECT "/Standard/flag_1_%1.bmp").arg(width));
    const int interval =
        static_cast<int>(std::nearbyint(picture.width() * picture.height() * 0.01));
    return {picture.convertToFormat(QImage::Format_RGB32), interval};
}

// A widget of the flag display's size that draws the picture on its background.
class FlagWidget : public QWidget {
  public:
    FlagWidget(QWidget* parent, const QImage& picture) : QWidget(parent), picture_(picture) {
        // As the flag's display: H + 4 W / 15 twips high, the picture 2 W / 15 down.
        resize(picture.width(), picture.height() + (4 * picture.width()) / 15);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));
        painter.drawImage((2 * picture_.width()) / 15, 0, picture_);
    }
    QImage picture_;
};

// The page sizes, each of the page at one width.
const std::vector<bench::ScreenSize> kPages = {{800, 600}, {1024, 768}, {1280, 1024}};

void FlagsWaving_Vs_BareQt(benchmark::State& state, bench::ScreenSize page) {
    const FlagLook look = flagLook(page.width);
    QWidget window;
    window.resize(page.width, page.height);
    std::vector<std::unique_ptr<QTimer>> timers;
    for (int i = 0; i < 2; ++i) {
        auto* widget = new FlagWidget(&window, look.picture);
        widget->move(100 + 300 * i, 100);
        auto timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, widget, [widget] { widget->update(); });
        timer->start(look.interval);
        timers.push_back(std::move(timer));
    }
    window.show();
    measure(state);
}

void FlagsWaving_Ours(benchmark::State& state) {
    state.SetLabel("core_percent <= 1.3 x; confined quota_percent <= 10 %");
    runtime::EnvironmentOptions options;
    options.projectDir = VELKARO_DEMO_PROJECT;
    options.mode = runtime::RunMode::Window;
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    environment.variables().write("parameter<.aufloesung>",
                                  static_cast<std::int16_t>(state.range(0)));
    environment.variables().write("Ch-1.intern<.passwort>", std::int16_t(5));  // both flags
    app::PanelWindow window(environment, app::WindowForm::FullScreen);
    measure(state);
    const auto* stage = dynamic_cast<const app::PageStage*>(window.centralWidget());
    if (!stage || stage->scale() != 1) state.SkipWithError("the page was drawn scaled");
}
// Both benchmarks at the width of `page`, on a screen of its size.
int runOnScreen(bench::ScreenSize page, int argc, char** argv) {
    const bench::OffscreenScreen screen(page.width, page.height);
    setenv("QT_QPA_PLATFORM", screen.platform().c_str(), 0);
    runtime::installFonts();
    QApplication application(argc, argv);
    for (auto* benchmark :
         {benchmark::RegisterBenchmark("FlagsWaving_Vs_BareQt", FlagsWaving_Vs_BareQt, page),
          benchmark::RegisterBenchmark("FlagsWaving_Ours", FlagsWaving_Ours)})
        benchmark->Arg(page.width)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return velkaro::bench::runPerScreen(argc, argv, kPages, runOnScreen);
}
