// SPDX-License-Identifier: MIT
// One frame of a waving flag of 64 x 40 pixels (the demo's flag at 1280), drawn through the
// runtime's picture-box surface with the recording of operations off, side by side with a
// plain loop that writes the same pixels straight into an image of the same format. The
// counter "allocations" is the number of heap allocations per frame.

#include <benchmark/benchmark.h>

#include <QImage>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "flags/flag.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"
#include "runtime/widgets/page_site.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace velkaro;

const char* kFlagPicture = VELKARO_DEMO_PROJECT "/Standard/flag_1_1280.bmp";

constexpr double k = 6.2426;

// The wave's offset for phase p of a flag s columns wide, and the top in pixels of its
// column i, as a frame computes them.
double offset(int p, int s) {
    return std::nearbyint(-std::sin((p + 1) * k / s) * (s / 2.0));
}
int columnTop(int i, double a, int s) {
    const double d = std::nearbyint(std::sin(i * k / s) * s + 2 * s + a);
    return static_cast<int>(d + a) / 15;
}

void FlagFrame_Vs_PlainPixelLoop(benchmark::State& state) {
    const QImage source = QImage(kFlagPicture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int columns = source.width();
    const int rows = (source.height() * 15 + 4 * columns) / 15;  // H + 4 W / 15 twips
    QImage display(columns, rows, QImage::Format_ARGB32_Premultiplied);
    const QRgb farbe = qRgb(192, 192, 192);
    QRgb* pixels = reinterpret_cast<QRgb*>(display.bits());
    const auto* picture = reinterpret_cast<const QRgb*>(source.constBits());
    const qsizetype stride = display.bytesPerLine() / 4;
    const qsizetype sourceStride = source.bytesPerLine() / 4;
    int phase = 0;
    for (auto _ : state) {
        const double a = offset(phase, columns);
        for (int i = phase; i < phase + columns; ++i) {
            const int x = i - phase;
            const int top = columnTop(i, a, columns);
            for (int y = 0; y < rows; ++y) {
                const int row = y - top;
                pixels[y * stride + x] =
                    row >= 0 && row < source.height() ? picture[row * sourceStride + x] : farbe;
            }
        }
        phase = phase == columns ? 0 : phase + 1;
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FlagFrame_Vs_PlainPixelLoop)->Unit(benchmark::kMicrosecond);

void FlagFrame_Ours(benchmark::State& state) {
    state.SetLabel("cpu <= 4.5 x");
    runtime::EnvironmentOptions options;
    options.projectDir = VELKARO_DEMO_PROJECT;
    options.mode = runtime::RunMode::Window;  // no recording, as in the window
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    runtime::PageSite site(environment.controlContext(), "Flag");
    Flag flag(site.site());
    flag.UserControl_Initialize();
    flag.Start(kFlagPicture, rgb(192, 192, 192), true);
    site.widget().show();
    const long before = allocations;
    for (auto _ : state) flag.Flattern();
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(FlagFrame_Ours)->Unit(benchmark::kMicrosecond);

}  // namespace
