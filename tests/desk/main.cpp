// SPDX-License-Identifier: MIT
// The desk preview's tests run on an offscreen screen of 1920 x 1080 pixels, an engineer's
// desk, where the page at every width has room for the dock beside it.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "runtime/widgets/fonts/fonts.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM",
           "offscreen:configfile=" VELKARO_SOURCE_DIR "/tests/desk/data/screen_1920x1080.json", 1);
    velkaro::runtime::installFonts();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
