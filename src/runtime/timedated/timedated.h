// SPDX-License-Identifier: MIT
#pragma once
// Setting the machine's clock through systemd-timedated on the system bus, where polkit
// decides whether the panel's user may.

#include <cstdint>

namespace velkaro::runtime {

// Calls org.freedesktop.timedate1.SetTime with the moment as absolute microseconds since
// the epoch and user interaction allowed (polkit may ask for a password). The bus is the
// one DBUS_SYSTEM_BUS_ADDRESS names, else the system's. Waits at most 5 s for the answer.
// Throws Failure 70 "The system clock can not be set: <reason>" with the reason in plain
// words when the clock was not set: no system bus, no timedated, no answer in time, the
// change not permitted, or automatic time synchronisation on.
void setClockThroughTimedated(std::int64_t secondsSinceEpoch);

}  // namespace velkaro::runtime
