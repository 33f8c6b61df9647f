// SPDX-License-Identifier: MIT
#include "runtime/journal/journaled_clock.h"

#include "runtime/core/local_time.h"

namespace velkaro::runtime {

// Sets the wrapped clock and journals the jump. The old time must be read first; a throwing set()
// skips the record.
void JournaledClock::set(const host::DateTime& moment) {
    const std::string before = formatMoment(clock_.now());
    clock_.set(moment);
    const std::string after = formatMoment(moment);
    if (after != before) journal_.record({"clock", "date and time", before, after});
}

}  // namespace velkaro::runtime
