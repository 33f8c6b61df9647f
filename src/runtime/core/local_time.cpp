// SPDX-License-Identifier: MIT
#include "runtime/core/local_time.h"

#include <cstdio>
#include <ctime>

#include "base/failure.h"

namespace velkaro::runtime {

namespace {

// Converts between local date-and-time fields and seconds since the epoch through the C library,
// so both directions follow the process's time zone, and writes such fields as text. The way to
// seconds first checks the ranges, because mktime accepts fields out of range and would turn 31
// April into 1 May. The way back and the formatting check nothing.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is tested before daysInMonth is called, so a month of 0 or 13 never indexes its table.
bool isValid(const host::DateTime& m) {
    return m.year >= 1 && m.year <= 9999 && m.month >= 1 && m.month <= 12 && m.day >= 1 &&
           m.day <= daysInMonth(m.year, m.month) && m.hour >= 0 && m.hour <= 23 && m.minute >= 0 &&
           m.minute <= 59 && m.second >= 0 && m.second <= 59;
}

}  // namespace

std::int64_t secondsSinceEpoch(const host::DateTime& moment) {
    if (!isValid(moment)) throw failures::invalidProcedureCall();
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
    fields.tm_year = moment.year - 1900;
    fields.tm_mon = moment.month - 1;
    fields.tm_mday = moment.day;
    fields.tm_hour = moment.hour;
    fields.tm_min = moment.minute;
    fields.tm_sec = moment.second;
    fields.tm_isdst = -1;  // the zone's rule for that day decides
    return static_cast<std::int64_t>(std::mktime(&fields));
}

host::DateTime localMoment(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    localtime_r(&time, &fields);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
            fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

std::string formatMoment(const host::DateTime& m) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", m.year, m.month, m.day,
                  m.hour, m.minute, m.second);
    return text;
}

}  // namespace velkaro::runtime
