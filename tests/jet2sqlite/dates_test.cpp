// SPDX-License-Identifier: MIT
// Jet's Date/Time values become "YYYY-MM-DD hh:mm:ss" text over the whole of Jet's
// calendar; a value outside it is reported with its place and stored as NULL.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "helpers.h"
#include "jet2sqlite/conversion.h"
#include "jet2sqlite/jet_date.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;
using jet2sqlite::convertJetToSqlite;
using jet2sqlite::jetDateText;
using jet2sqlite::Overwrite;

// Checks the date conversion at two levels: jetDateText alone on chosen day numbers, and
// convertJetToSqlite on a whole database whose rows are read back. The first two tests fix the
// rounding and both ends of the calendar. The later ones show that dates in a file arrive
// unchanged, and that one patched to lie outside the calendar costs just its own cell and yields
// one warning.
TEST(JetDate, ConvertsDaysSince18991230) {
    struct Case {
        const char* name;
        double days;
        const char* text;
    };
    // The whole part counts days and the fraction is the time of day, added forward even when the
    // number is negative: -1.25 is day -1, 1899-12-29, plus a quarter day, 06:00. Rounding works
    // on seconds: 0.4 s before the end of day zero is 23:59:59.6, which becomes 00:00:00 of the
    // next day.
    const Case cases[] = {
        {"day zero", 0.0, "1899-12-30 00:00:00"},
        {"time of day", 44532.75, "2021-12-02 18:00:00"},
        {"leap day", 36585.5, "2000-02-29 12:00:00"},
        {"1900 is no leap year", 61.0, "1900-03-01 00:00:00"},
        {"before day zero the fraction still runs forward", -1.25, "1899-12-29 06:00:00"},
        {"a negative fraction of day zero", -0.5, "1899-12-30 12:00:00"},
        {"rounds to the nearest second", 0.5 + 1.4 / 86400, "1899-12-30 12:00:01"},
        {"rounding carries into the next day", 1.0 - 0.4 / 86400, "1899-12-31 00:00:00"},
        {"first day of the calendar", -657434.0, "0100-01-01 00:00:00"},
        {"last second of the calendar", 2958465.0 + 86399.0 / 86400, "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jetDateText(c.days), c.text);
    }
}

TEST(JetDate, RefusesValuesOutsideTheCalendar) {
    // The first two lie one day beyond either end. The third is still below 2958466 but reaches it
    // by rounding, so the limit must hold for the rounded value. NaN makes every ordered
    // comparison false, so a test for "too small or too large" alone would let it pass.
    const double beyond[] = {
        -657435.0,                    // 99-12-31
        2958466.0,                    // 10000-01-01
        2958465.0 + 86399.6 / 86400,  // rounds into 10000-01-01
        1e300,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
    };
    for (const double days : beyond) EXPECT_EQ(jetDateText(days), std::nullopt) << days;
}

// The Jet 4 test file holds dates in the years 632 to 9999, most of them beyond what
// mdbtools renders.
TEST(JetDateConversion, DatesKeepTheirCalendarValuesBeyondTheRangeOfMdbtools) {
    TempDir dir;
    const fs::path jet = copyTestDatabase("dates-jet4.mdb", dir.path());
    const fs::path sqlite = dir.path() / "dates.sqlite";
    std::ostringstream warnings;
    convertJetToSqlite(jet, sqlite, Overwrite::Refuse, warnings);
    // Even the year 9999 lies within the calendar, so nothing may be reported.
    EXPECT_EQ(warnings.str(), "");

    // A time without a date is stored on day zero, hence 1899-12-30 18:00:00.
    const std::vector<std::vector<std::string>> expected = {
        {"1", "2021-12-02 00:00:00", "2021-12-02 00:00:00", "2021-12-02 00:00:00"},
        {"2", "9999-01-01 00:00:00", "9999-01-01 00:00:00", "9999-01-01 00:00:00"},
        {"3", "1898-01-01 00:00:00", "1899-01-01 00:00:00", "1900-01-01 00:00:00"},
        {"4", "0632-01-01 00:00:00", "0633-01-01 00:00:00", "0634-01-01 00:00:00"},
        {"5", "2026-01-01 12:30:15", "2026-01-01 00:00:00", "1899-12-30 18:00:00"},
        {"6", "2021-12-02 00:00:00", "NULL", "1899-12-30 18:00:00"},
    };
    const auto text = [](const SqlCell& cell) {
        // The storage class decides, because the bytes of a NULL are empty just like those of an
        // empty text.
        return cell.storage == SQLITE_NULL ? std::string("NULL") : cell.bytes;
    };
    std::vector<std::vector<std::string>> dates;
    // Without ORDER BY, SQLite promises no order of rows, and the comparison below depends on it.
    for (const auto& row : queryRows(sqlite,
                                     "SELECT IDCol, DateTimeCol, DateCol, TimeCol FROM DateTest "
                                     "ORDER BY rowid"))
        dates.push_back({std::to_string(row[0].integer), text(row[1]), text(row[2]), text(row[3])});
    EXPECT_EQ(dates, expected);
}

// Replaces the one stored occurrence of the double `from` in `file` by `to`.
void patchDouble(const fs::path& file, double from, double to) {
    std::string bytes = readFile(file);
    // The value is sought as it lies in this machine's memory, which matches the file only where
    // doubles are little-endian, as Jet stores them.
    const std::string pattern(reinterpret_cast<const char*>(&from), sizeof from);
    const std::size_t at = bytes.find(pattern);
    // A failed ASSERT leaves this function only; the calling test goes on with the file unpatched.
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(pattern, at + 1), std::string::npos) << "the value is not unique";
    // The new value takes exactly the eight bytes of the old one, so nothing else in the file
    // moves. memcpy also works where the position is not aligned for a double.
    std::memcpy(bytes.data() + at, &to, sizeof to);
    writeFile(file, bytes);
}

TEST(JetDateConversion, ADateOutsideJetsCalendarIsReportedAndStoredAsNull) {
    TempDir dir;
    const fs::path jet = copyTestDatabase("dates-jet4.mdb", dir.path());
    // 1899-01-01 is 363 days before 1899-12-30, and 1e7 is far above the calendar's last day,
    // 2958465.
    patchDouble(jet, -363.0, 1e7);  // DateCol of the third row, 1899-01-01
    const fs::path sqlite = dir.path() / "dates.sqlite";
    std::ostringstream warnings;
    const auto summary = convertJetToSqlite(jet, sqlite, Overwrite::Refuse, warnings);

    EXPECT_EQ(summary.unreadableDates, 1u);
    EXPECT_EQ(warnings.str(),
              "warning: table \"DateTest\", row 3, column \"DateCol\": the date value 10000000 "
              "lies outside Jet's calendar (100-01-01 to 9999-12-31); stored as NULL\n");
    const auto rows = queryRows(sqlite,
                                "SELECT DateTimeCol, DateCol, TimeCol FROM DateTest "
                                "WHERE IDCol = 3");
    ASSERT_EQ(rows.size(), 1u);
    // The columns on either side of the patched one must keep their dates.
    EXPECT_EQ(rows[0][0].bytes, "1898-01-01 00:00:00");
    EXPECT_EQ(rows[0][1].storage, SQLITE_NULL);
    EXPECT_EQ(rows[0][2].bytes, "1900-01-01 00:00:00");
}

}  // namespace
}  // namespace velkaro::testing
