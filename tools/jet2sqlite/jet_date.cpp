// SPDX-License-Identifier: MIT
#include "jet2sqlite/jet_date.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace velkaro::jet2sqlite {

namespace {

using namespace std::chrono;

// Splits the day count into a whole day and its seconds, carries a rounded-up midnight into the
// next day, then formats the calendar date.
constexpr double kFirstDay = -657434.0;  // 100-01-01
constexpr double kLastDay = 2958465.0;   // 9999-12-31
constexpr long kSecondsPerDay = 86400;

}  // namespace

std::optional<std::string> jetDateText(double days) {
    // The negated test also rejects NaN, for which both comparisons are false.
    if (!(days > kFirstDay - 1.0 && days < kLastDay + 1.0)) return std::nullopt;
    const double wholeDays = std::trunc(days);
    long day = static_cast<long>(wholeDays);
    long seconds = std::lround(std::fabs(days - wholeDays) * kSecondsPerDay);
    // With -1.999999 the seconds round to 86400, so day -1 becomes day 0 at 00:00:00.
    if (seconds == kSecondsPerDay) {
        ++day;
        seconds = 0;
    }
    // The carry can pass the last day.
    if (day > static_cast<long>(kLastDay)) return std::nullopt;

    const year_month_day date{sys_days{1899y / December / 30} + std::chrono::days{day}};
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(seconds / 3600),
                  int(seconds / 60 % 60), int(seconds % 60));
    return text;
}

}  // namespace velkaro::jet2sqlite
