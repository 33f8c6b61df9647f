// SPDX-License-Identifier: MIT
// The machine's client runs Qt's event loop in a thread of its own, which needs a Qt
// application in the process.

#include "../support/qt_main.h"

VELKARO_QT_TEST_MAIN()
