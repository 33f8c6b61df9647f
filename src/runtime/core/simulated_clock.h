// SPDX-License-Identifier: MIT
#pragma once
// A system clock that can be set freely without touching the machine's clock: it runs at
// a fixed offset from a reference clock (real time in the window, the real time of the
// start plus the virtual time elapsed in a script run).

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "host/services.h"

namespace velkaro::runtime {

class SimulatedClock : public host::SystemClock {
  public:
    // `referenceMs` gives the reference clock in milliseconds since the epoch. `offsetFile`
    // keeps the offset across runs (a decimal number of milliseconds), read and replaced
    // through `files`; "" keeps it only in memory. A missing file starts at offset 0; so
    // does one that cannot be read (no normal file, never waited on; unreadable; not a
    // number), with one line naming it on `warnings`. `files` must outlive the clock.
    SimulatedClock(std::function<std::int64_t()> referenceMs, host::FileSystem& files,
                   std::string offsetFile, std::ostream& warnings);

    // The reference clock plus the offset, in local time.
    host::DateTime now() override;
    // From now on the clock reads `moment` plus the reference time elapsed since. The
    // offset file is replaced whole (a crash leaves the old offset or the new one). Throws
    // Failure 5 for an impossible moment and the file's failure when the offset cannot be
    // kept; the clock is then unchanged.
    void set(const host::DateTime& moment) override;

  private:
    std::function<std::int64_t()> referenceMs_;
    host::FileSystem& files_;
    std::string offsetFile_;
    std::int64_t offsetMs_ = 0;
};

}  // namespace velkaro::runtime
