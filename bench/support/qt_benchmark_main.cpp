// SPDX-License-Identifier: MIT
// The main of the benchmark programs: Qt offscreen with the panel's fonts and one
// QApplication, so that a benchmark can make widgets, then every benchmark the program
// registers.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "runtime/widgets/fonts/fonts.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    velkaro::runtime::installFonts();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
