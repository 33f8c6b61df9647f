// SPDX-License-Identifier: MIT
#pragma once
// 16-bit arithmetic as the old runtime did it: a result outside -32768..32767 fails with
// Overflow (6).

#include <cstdint>

#include "base/failure.h"

namespace velkaro {

inline std::int16_t int16(std::int32_t value) {
    if (value < -32768 || value > 32767) throw failures::overflow();
    return static_cast<std::int16_t>(value);
}

}  // namespace velkaro
