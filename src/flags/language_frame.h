// SPDX-License-Identifier: MIT
#pragma once
// What the three language controls share: the raised frame that Selection and FlagSelection
// draw on their own surface, and the fixed-size rule that keeps both panels at their scaled
// design size.

#include <cstdint>

#include "base/variant.h"
#include "host/user_control.h"

namespace velkaro {

// The language panels' frame, reported under "Rahmen": a raised frame along x1..x2 and
// y1..y2 whose shadow box is two pixels high (RaisedFrame with bottom 30).
void LanguageFrame(host::Surface& surface, const Variant& x1, const Variant& y1, const Variant& x2,
                   std::int16_t y2);

// The resize rule of Selection and FlagSelection, reported under "UserControl_Resize": the
// site takes its design size times the scale factors, its surface is cleared and the frame
// drawn along its edges.
void KeepDesignSize(host::UserControlSite& site, float designWidth, float designHeight);

}  // namespace velkaro
