// SPDX-License-Identifier: MIT
#pragma once
// The raised frame two pixels wide (at 15 twips per pixel) that the page and the language
// panels draw on their surfaces: light edges top and left, shadow edges bottom and right.

#include <cstdint>

#include "common/guard.h"
#include "host/controls.h"

namespace velkaro {

// Draws the frame in six steps, each one statement of `g`. `bottom` is the height of the
// shadow box above y2: 15 for the page, 30 for the language panels, whose left lines also
// end 15 twips higher. The subtractions on y2 are 16-bit (Overflow below -32738).
void RaisedFrame(Guard& g, host::Surface& surface, float x1, float y1, float x2, std::int16_t y2,
                 int bottom);

}  // namespace velkaro
