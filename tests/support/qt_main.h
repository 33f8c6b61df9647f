// SPDX-License-Identifier: MIT
#pragma once
// The main of a test binary that needs a QApplication (widgets, offscreen).

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "runtime/widgets/fonts/fonts.h"

#define VELKARO_QT_TEST_MAIN()                     \
    int main(int argc, char** argv) {              \
        setenv("QT_QPA_PLATFORM", "offscreen", 0); \
        velkaro::runtime::installFonts();          \
        QApplication application(argc, argv);      \
        ::testing::InitGoogleTest(&argc, argv);    \
        return RUN_ALL_TESTS();                    \
    }
