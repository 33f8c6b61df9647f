// SPDX-License-Identifier: MIT
// The main of the benchmark programs: Qt offscreen on a screen that holds the largest page
// at its own size (unless QT_QPA_PLATFORM names another platform), the panel's fonts and
// one QApplication, so that a benchmark can make widgets, then every benchmark the program
// registers.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "runtime/widgets/fonts/fonts.h"
#include "support/offscreen_screen.h"

int main(int argc, char** argv) {
    const velkaro::bench::OffscreenScreen screen(1280, 1024);
    setenv("QT_QPA_PLATFORM", screen.platform().c_str(), 0);
    velkaro::runtime::installFonts();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
