// SPDX-License-Identifier: MIT
#include "../support/qt_main.h"

VELKARO_QT_TEST_MAIN()
