// SPDX-License-Identifier: MIT
#include "runtime/widgets/fonts/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/core/installation.h"

namespace velkaro::runtime {

// Replaces a FONTCONFIG_FILE already in the environment, and builds Qt fonts from the controls'
// own.
void installFonts() {
    setenv("FONTCONFIG_FILE", fontConfigFile().c_str(), 1);
}

QFont qtFont(const host::Font& font) {
    QFont result(QString::fromStdString(font.name));
    // 10 points give 13.33, so 13 pixels; sizes rounding below 1 become 1.
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
    const int weight = font.bold ? std::max(font.weight, 700) : font.weight;
    result.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    return result;
}

}  // namespace velkaro::runtime
