// SPDX-License-Identifier: MIT
#pragma once
// Moments of the system clock in local time, converted through the C library, so that the
// simulated clock and the real one share the machine's time zone.

#include <cstdint>
#include <string>

#include "host/services.h"

namespace velkaro::runtime {

// Seconds since the epoch of a local moment. Throws Failure 5 when the moment is no valid
// date and time (month 1 to 12, a day of that month, hour 0 to 23, minute and second 0 to
// 59, year 1 to 9999).
std::int64_t secondsSinceEpoch(const host::DateTime& moment);

// The local moment `seconds` after the epoch.
host::DateTime localMoment(std::int64_t seconds);

// "YYYY-MM-DD hh:mm:ss".
std::string formatMoment(const host::DateTime& moment);

}  // namespace velkaro::runtime
