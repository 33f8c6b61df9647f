// SPDX-License-Identifier: MIT
#include "runtime/timedated/system_clock_real.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/failure.h"
#include "runtime/core/local_time.h"
#include "runtime/timedated/timedated.h"

namespace velkaro::runtime {

host::DateTime RealSystemClock::now() {
    return localMoment(std::time(nullptr));
}

void RealSystemClock::set(const host::DateTime& moment) {
    // Converted before either route is tried, so the direct call and timedated are given the same
    // whole second.
    const std::int64_t seconds = secondsSinceEpoch(moment);
    const timespec time{static_cast<std::time_t>(seconds), 0};
    if (clock_settime(CLOCK_REALTIME, &time) == 0) return;
    // Only EPERM, the missing right, leads on to timedated; another error, such as EINVAL, ends
    // here with the system's text.
    if (errno != EPERM)
        throw Failure(70, std::string("The system clock can not be set: ") + std::strerror(errno));
    setClockThroughTimedated(seconds);
}

}  // namespace velkaro::runtime
