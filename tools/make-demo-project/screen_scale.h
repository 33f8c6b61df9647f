// SPDX-License-Identifier: MIT
#pragma once
// The demo's pictures are designed for a screen 1280 pixels wide and scaled for the other
// screen widths the panel supports, as the page scales its controls.

#include <QSize>
#include <array>

namespace velkaro::demo {

inline constexpr int kDesignWidth = 1280;
inline constexpr std::array<int, 3> kScreenWidths{800, 1024, 1280};

// A length of the 1280-pixel design on a screen `screenWidth` pixels wide, rounded to the
// nearest pixel (halves to even), at least one pixel.
int scaledLength(int designLength, int screenWidth);
QSize scaledSize(QSize designSize, int screenWidth);

}  // namespace velkaro::demo
