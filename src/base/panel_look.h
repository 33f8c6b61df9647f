// SPDX-License-Identifier: MIT
#pragma once
// The look that the page and the runtime's controls share: the panel's Unicode sans font
// and its neutral grey (the background of the page and its panels, a key without colour).

#include "base/variant.h"

namespace velkaro {

inline constexpr const char* kPanelFont = "Lucida Sans Unicode";
inline constexpr Colour kNeutralGrey = rgb(192, 192, 192);

}  // namespace velkaro
