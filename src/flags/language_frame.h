#pragma once
// What the three language controls share: the raised frame that Selection and FlagSelection
// draw on their own surface, and the fixed-size rule that keeps both panels at their scaled
// design size.

#include <cstdint>

#include "common/variant.h"
#include "host/user_control.h"

namespace velkaro {

// Draws a raised frame two pixels wide on `surface`: light top and left, shadow bottom and
// right. The subtractions on y2 are 16-bit (Overflow below -32738).
void LanguageFrame(host::Surface& surface, const Variant& x1, const Variant& y1, const Variant& x2,
                   std::int16_t y2);

// The resize rule of Selection and FlagSelection, reported under "UserControl_Resize": the
// site takes its design size times the scale factors, its surface is cleared and the frame
// drawn along its edges.
void KeepDesignSize(host::UserControlSite& site, float designWidth, float designHeight);

}  // namespace velkaro
