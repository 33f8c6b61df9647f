// SPDX-License-Identifier: MIT
#pragma once
// The fonts of the page: the fontconfig mapping of the fonts the page names onto installed
// free fonts, and the Qt font of a control's font.

#include <QFont>

#include "host/controls.h"

namespace velkaro::runtime {

// Points the process's fontconfig at the page's font mapping (velkaro-fonts.conf, of the
// installation or of the source tree), which includes the system configuration. Call it before the
// QApplication is created.
void installFonts();

// The Qt font of `font`. Its size is set in pixels, round(points x 96 / 72), so that
// metrics do not depend on the screen's dots per inch.
QFont qtFont(const host::Font& font);

}  // namespace velkaro::runtime
