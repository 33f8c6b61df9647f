// SPDX-License-Identifier: MIT
#include "make-demo-project/screen_scale.h"

#include <algorithm>
#include <cmath>

namespace velkaro::demo {

// Converts lengths and sizes of the design to a given screen width, each side rounded by itself.
int scaledLength(int designLength, int screenWidth) {
    // Dividing as double keeps the fraction: 68 at 800 gives 42.5, then 42.
    const double exact = static_cast<double>(designLength) * screenWidth / kDesignWidth;
    return std::max(1, static_cast<int>(std::nearbyint(exact)));  // default mode: halves to even
}

QSize scaledSize(QSize designSize, int screenWidth) {
    return {scaledLength(designSize.width(), screenWidth),
            scaledLength(designSize.height(), screenWidth)};
}

}  // namespace velkaro::demo
