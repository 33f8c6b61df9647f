// SPDX-License-Identifier: MIT
#include "runtime/fleet/hybrid_clock.h"

namespace velkaro::runtime::fleet {

Version HybridClock::tick(std::int64_t wallMs, const std::string& panel) {
    if (wallMs > wallMs_) {
        wallMs_ = wallMs;
        counter_ = 0;
    } else {
        ++counter_;
    }
    return {wallMs_, counter_, panel};
}

void HybridClock::observe(const Version& seen) {
    if (seen.wallMs > wallMs_) {
        wallMs_ = seen.wallMs;
        counter_ = seen.counter;
    } else if (seen.wallMs == wallMs_ && seen.counter > counter_) {
        counter_ = seen.counter;
    }
}

}  // namespace velkaro::runtime::fleet
