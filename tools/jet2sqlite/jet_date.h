// SPDX-License-Identifier: MIT
#pragma once
// Jet's Date/Time values: a double counting days since 1899-12-30, whose fraction is the
// time of day. Before that day the whole part counts back while the fraction still runs
// forward: -1.25 is 1899-12-29 06:00.

#include <optional>
#include <string>

namespace velkaro::jet2sqlite {

// The value as "YYYY-MM-DD hh:mm:ss" in the proleptic Gregorian calendar, rounded to the
// nearest second. Nothing when it lies outside Jet's calendar (100-01-01 00:00:00 to
// 9999-12-31 23:59:59) or is no number.
std::optional<std::string> jetDateText(double days);

}  // namespace velkaro::jet2sqlite
