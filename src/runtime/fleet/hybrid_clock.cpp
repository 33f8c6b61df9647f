// SPDX-License-Identifier: MIT
#include "runtime/fleet/hybrid_clock.h"

#include <limits>

namespace velkaro::runtime::fleet {

void HybridClock::advance() {
    // A counter at its end carries into the wall time, so that the next version is still
    // the later one.
    if (counter_ == std::numeric_limits<std::uint32_t>::max()) {
        ++wallMs_;
        counter_ = 0;
    } else {
        ++counter_;
    }
}

Version HybridClock::tick(std::int64_t wallMs, const std::string& panel) {
    if (wallMs > wallMs_) {
        wallMs_ = wallMs;
        counter_ = 0;
    } else {
        advance();
    }
    return {wallMs_, counter_, panel};
}

void HybridClock::observe(const Version& seen) {
    if (seen.wallMs > wallMs_ || (seen.wallMs == wallMs_ && seen.counter > counter_)) {
        wallMs_ = seen.wallMs;
        counter_ = seen.counter;
    }
}

}  // namespace velkaro::runtime::fleet
