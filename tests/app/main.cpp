// SPDX-License-Identifier: MIT
// The application's tests run on an offscreen screen of 1024 x 768 pixels, the size of the
// demo project's page, so that the window's choice of form can be seen.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "runtime/widgets/fonts/fonts.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM",
           "offscreen:configfile=" VELKARO_SOURCE_DIR "/tests/app/data/screen_1024x768.json", 1);
    velkaro::runtime::installFonts();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
