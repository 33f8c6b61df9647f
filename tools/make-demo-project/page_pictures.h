// SPDX-License-Identifier: MIT
#pragma once
// The presets page's own pictures: its background graphic, the two language symbols and the
// flag pole beside each language flag.

#include <QImage>

namespace velkaro::demo {

// "Standard\service_<w>.bmp": the page's background, a calm grey gradient with a faint
// motif of gears and rollers, 1280 x 1024 at 1280, opaque.
QImage serviceBackground(int screenWidth);

// "<module>\<module>_LangView_<w>.gif": a screen with a speech bubble, beside the display
// language. 68 x 48 at 1280, transparent background.
QImage languageViewSymbol(int screenWidth);
// "<module>\<module>_LangHeader_<w>.gif": a page with its header bar and a speech bubble,
// beside the header language. 68 x 48 at 1280, transparent background.
QImage languageHeaderSymbol(int screenWidth);

// "<module>\<module>_flagpost_<w>.gif": the flag pole, 16 x 105 at 1280, transparent.
QImage flagPole(int screenWidth);

}  // namespace velkaro::demo
