// SPDX-License-Identifier: MIT
#include "common/raised_frame.h"

#include "base/int16.h"

namespace velkaro {

// Builds the frame from two filled boxes and four lines, set inward in steps of 15 twips. Every
// drawing call runs through the guard by itself, so one that fails is reported and the others are
// still made.
void RaisedFrame(Guard& g, host::Surface& surface, float x1, float y1, float x2, std::int16_t y2,
                 int bottom) {
    constexpr Colour light = rgb(255, 255, 255), shadow = rgb(128, 128, 128);
    g([&] { surface.box(x1, y1, x2, y1 + 15, light); });
    g([&] { surface.box(x1, int16(y2 - bottom), x2, y2, shadow); });
    g([&] { surface.line(x1, y1, x1, int16(y2 - bottom + 15), light); });
    g([&] { surface.line(x1 + 15, y1, x1 + 15, int16(y2 - bottom), light); });
    g([&] { surface.line(x2 - 15, y1 + 15, x2 - 15, y2, shadow); });
    g([&] { surface.line(x2 - 30, y1 + 30, x2 - 30, y2, shadow); });
}

}  // namespace velkaro
