#pragma once
// A system clock that can be set freely without touching the machine's clock: it runs at
// a fixed offset from a reference clock (real time in the window, the real time of the
// start plus the virtual time elapsed in a script run).

#include <cstdint>
#include <functional>
#include <string>

#include "host/services.h"

namespace velkaro::runtime {

class SimulatedClock : public host::SystemClock {
  public:
    // `referenceMs` gives the reference clock in milliseconds since the epoch. `offsetFile`
    // keeps the offset across runs (a decimal number of milliseconds); "" keeps it only in
    // memory. A missing or unreadable file starts at offset 0.
    SimulatedClock(std::function<std::int64_t()> referenceMs, std::string offsetFile);

    // The reference clock plus the offset, in local time.
    host::DateTime now() override;
    // From now on the clock reads `moment` plus the reference time elapsed since. Throws
    // Failure 5 for an impossible moment and Failure 75 when the offset cannot be kept;
    // the clock is then unchanged.
    void set(const host::DateTime& moment) override;

  private:
    std::function<std::int64_t()> referenceMs_;
    std::string offsetFile_;
    std::int64_t offsetMs_ = 0;
};

}  // namespace velkaro::runtime
