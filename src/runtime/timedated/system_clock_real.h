// SPDX-License-Identifier: MIT
#pragma once
// The machine's own clock.

#include "host/services.h"

namespace velkaro::runtime {

class RealSystemClock : public host::SystemClock {
  public:
    // The machine's clock in local time.
    host::DateTime now() override;
    // Sets the machine's clock: directly where the process holds the right to
    // (CAP_SYS_TIME), otherwise through systemd-timedated (setClockThroughTimedated), where
    // polkit decides. Throws Failure 5 for an impossible moment and Failure 70 with the
    // reason when the clock is not set.
    void set(const host::DateTime& moment) override;
};

}  // namespace velkaro::runtime
