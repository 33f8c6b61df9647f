// SPDX-License-Identifier: MIT
// Scenarios of value entry and of applying it: the entry mask on a numeric input, the
// switches, the date format's field, OK and ESC on the footer, and what OK writes (the
// system clock, the host's variables, the presets ini file and the project ini file).

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/files.h"
#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// Drives the demo's page by scripts and checks what they print, from two tables. The date table
// holds bare numbers, from which DateCheckTest builds both the script and the expected output. The
// scenario table holds finished script lines with their output and, where a row needs it, an exit
// status, a part of standard error or an edit of the project. Both tests put the lines of shown()
// in front, keep the joined text in a local string and pass a Scenario pointing at it to
// expectScenario. Scripts that never tick expect second 1, so the page already stands one second
// past 10:00:00 when a row's own lines begin.
constexpr const char* kInvalidDate =
    "message = Das eingegebene Datum gibt es nicht. Bitte Tag, Monat und Jahr prüfen.\n";

// Lets the entry mask take day 0 and month 13, so that it is OK that has to judge them. An entry
// outside a definition's limits is refused and changes nothing, as hour 24 is against 0 to 23;
// with tighter limits such a row would end at the mask and the date check would see the clock's
// old day or month instead.
void widenDayAndMonthLimits(const fs::path& project) {
    changeDefinitions(project,
                      "UPDATE PRESET_DEFS SET Min = 0, Max = 99 "
                      "WHERE var_name IN ('datum_dd', 'datum_mm')");
}

// One date typed as day and month into a page whose clock stands in `year`, then OK.
struct DateCase {
    // Becomes part of the test's name as it stands, so it may hold only letters, digits and
    // underscores and must differ from row to row; GoogleTest accepts nothing else in a parameter
    // name.
    const char* name;
    // The year is never typed: it goes into the clock the page starts with. It is also written
    // without padding into the expected output, so it needs four digits, while a day or month
    // below 10 gets its leading zero there.
    int day, month, year;
    // Picks the whole expected outcome: the clock set and the presets file written, or the message
    // shown and nothing written.
    bool valid;
};

// February 29 is tried against each step of the leap year rule: 2012 divides by 4, 2000 by 400,
// 1900 by 100 but not by 400, and 2010 not by 4. The other rows try the length of a month and
// values just outside the ranges of day and month. No row uses January 15, the date the clock
// starts at, so a clock that was set can be told from one that was left alone.
const DateCase kDates[] = {
    {"29_02_2012_leap_year", 29, 2, 2012, true},
    {"29_02_2000_divisible_by_400", 29, 2, 2000, true},
    {"29_02_2010_no_leap_year", 29, 2, 2010, false},
    {"29_02_1900_divisible_by_100", 29, 2, 1900, false},
    {"31_04_April_has_30_days", 31, 4, 2026, false},
    {"30_04", 30, 4, 2026, true},
    {"31_12", 31, 12, 2026, true},
    {"month_13", 1, 13, 2026, false},
    {"day_0", 0, 5, 2026, false},
};

class DateCheckTest : public ::testing::TestWithParam<DateCase> {};

// Types day and month, presses OK and looks at everything OK would have changed. For 30, 4, 2026
// the output starts with "clock = 2026-04-30 10:00:01", the client variable has turned from
// Boolean false into Integer 0 and Geaendert is cleared. For 29, 2, 2010 the message comes first,
// the clock still reads 2010-01-15, the variable is untouched and Geaendert stays true, so that
// the entry can still be corrected.
TEST_P(DateCheckTest, OkSetsTheClockOnlyForADayOfTheCalendar) {
    const DateCase& c = GetParam();
    const std::string year = std::to_string(c.year);
    // The fields are filled by position: name, script, expected output, exit status, part of
    // standard error, the edit of the project before the run and the check after it. The script
    // stays null until it has been built below. The last lambda holds `c` by reference, which is
    // sound because the scenario is used up within this test body. It expects the presets file
    // exactly when the date is valid, so a refused OK must not leave one behind.
    Scenario s{c.name,
               nullptr,
               c.valid
                   ? "clock = " + year + "-" + (c.month < 10 ? "0" : "") + std::to_string(c.month) +
                         "-" + (c.day < 10 ? "0" : "") + std::to_string(c.day) +
                         " 10:00:01\n"
                         "var Ch-1.param_client<.arabisch> = Integer 0\n"
                         "Velkaro.Geaendert = false\n"
                   : std::string(kInvalidDate) + "clock = " + year +
                         "-01-15 10:00:01\n"
                         "var Ch-1.param_client<.arabisch> = Boolean false\n"
                         "Velkaro.Geaendert = true\n",
               0,
               "",
               widenDayAndMonthLimits,
               [&](const fs::path& root) { EXPECT_EQ(fs::exists(presetsFile(root)), c.valid); }};
    // The order of the printing commands has to match the expected text above: `messages` comes
    // before `print clock`, so the message about the date leads the output. Day and month are two
    // separate entries, each closed before the next input is clicked, because a press on another
    // input does nothing while the mask is open.
    const std::string script = shown(year + "-01-15") + "click Sollwert(5)\nentry " +
                               std::to_string(c.day) + "\nentry-close\nclick Sollwert(6)\nentry " +
                               std::to_string(c.month) +
                               "\nentry-close\nclick Fußzeile.Taste(10)\nmessages\nprint clock\n"
                               "print var Ch-1.param_client<.arabisch>\nprint Velkaro.Geaendert\n";
    // Scenario keeps a bare pointer to the script, so the text needs a named string that lives
    // until expectScenario returns; a temporary would be gone at the end of this statement.
    s.script = script.c_str();
    expectScenario(s);
}

// The names go in unchanged, unlike those of the scenarios below, which are sentences and pass
// through testName first.
INSTANTIATE_TEST_SUITE_P(Dates, DateCheckTest, ::testing::ValuesIn(kDates),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo project: 1024 pixels, machine 0 with F1 to F3 in use, level 5, a line display
// with the group off, jump to faults on and jump to warnings off, display language 1031 and
// header language 1033, date format 0; the hour takes 0 to 23.
const Scenario kScenarios[] = {
    {"the entry mask opens on a time input and refuses a value saying why",
     R"(click Sollwert(8)
print Eingabemaske.Visible
print Eingabemaske.Left
print Eingabemaske.Ziel
print Eingabemaske.Bereich
print Eingabemaske.Vorzeichen
print Velkaro.DatumZeitEingabe
print Sollwert(5).Enabled
print FormatDatum.Enabled
print Flag.Enabled
print HeaderFlag.Enabled
print Schalter(11).Freigabe
print Fußzeile.TasteFreigabe(11)
entry 99
print Eingabemaske.Meldung
entry -
print Eingabemaske.Meldung
entry +5
print Eingabemaske.Meldung
entry ""
print Eingabemaske.Meldung
entry 40000
print Eingabemaske.Meldung
print Sollwert(8).Value
print var Ch-1.intern_v<.i1_07>
print Velkaro.Geaendert
print Fußzeile.TasteFreigabe(10)
)",
     R"(Eingabemaske.Visible = true
Eingabemaske.Left = 8040
Eingabemaske.Ziel = Sollwert(8)
Eingabemaske.Bereich = 0 … 23
Eingabemaske.Vorzeichen = false
Velkaro.DatumZeitEingabe = true
Sollwert(5).Enabled = false
FormatDatum.Enabled = false
Flag.Enabled = false
HeaderFlag.Enabled = false
Schalter(11).Freigabe = true
Fußzeile.TasteFreigabe(11) = false
Eingabemaske.Meldung = Höchstens 23
Eingabemaske.Meldung = Keine ganze Zahl
Eingabemaske.Meldung = Keine ganze Zahl
Eingabemaske.Meldung = Zahl eingeben
Eingabemaske.Meldung = Außerhalb -32768 … 32767
Sollwert(8).Value = 10
var Ch-1.intern_v<.i1_07> = Integer 10
Velkaro.Geaendert = false
Fußzeile.TasteFreigabe(10) = false
)"},
    {"a changed hour arms OK and ESC, stays green and is kept across ticks until ESC while "
     "the seconds run on",
     R"(click Sollwert(8)
entry 7
print Velkaro.Geaendert
print Velkaro.DatumZeitGeaendert
print Velkaro.EingabeOffen
print Fußzeile.TasteBild(10)
print Fußzeile.TasteBild(11)
print Fußzeile.TasteText(10)
print Fußzeile.TasteText(11)
print Fußzeile.TasteFreigabe(10)
entry-close
print Eingabemaske.Visible
print Velkaro.DatumZeitEingabe
print Sollwert(8).ForeColor
print Sollwert(5).Enabled
print Fußzeile.TasteFreigabe(1)
print Fußzeile.TasteFreigabe(11)
tick 3000
print Sollwert(8).Value
print Sollwert(10).Value
click Fußzeile.Taste(11)
print Velkaro.Geaendert
print Velkaro.EingabeOffen
print Velkaro.DatumZeitGeaendert
print Fußzeile.TasteBild(10)
print Fußzeile.TasteText(10)
print Fußzeile.TasteFreigabe(1)
tick 1000
print Sollwert(8).Value
print Sollwert(8).ForeColor
print clock
)",
     R"(Velkaro.Geaendert = true
Velkaro.DatumZeitGeaendert = true
Velkaro.EingabeOffen = true
Fußzeile.TasteBild(10) = Standard\OK.wmf
Fußzeile.TasteBild(11) = Standard\ESC.wmf
Fußzeile.TasteText(10) = 10000
Fußzeile.TasteText(11) = 10000
Fußzeile.TasteFreigabe(10) = true
Eingabemaske.Visible = false
Velkaro.DatumZeitEingabe = false
Sollwert(8).ForeColor = 0,128,0
Sollwert(5).Enabled = true
Fußzeile.TasteFreigabe(1) = false
Fußzeile.TasteFreigabe(11) = true
Sollwert(8).Value = 7
Sollwert(10).Value = 4
Velkaro.Geaendert = false
Velkaro.EingabeOffen = false
Velkaro.DatumZeitGeaendert = false
Fußzeile.TasteBild(10) = Standard\empty_1024.gif
Fußzeile.TasteText(10) = 1010
Fußzeile.TasteFreigabe(1) = true
Sollwert(8).Value = 10
Sollwert(8).ForeColor = 0,0,0
clock = 2026-12-22 10:00:05
)"},
    {"opening the day and closing without a change releases the footer",
     R"(click Sollwert(5)
print Velkaro.DatumZeitEingabe
entry-close
print Velkaro.DatumZeitEingabe
print Velkaro.DatumZeitGeaendert
print Velkaro.Geaendert
print Fußzeile.TasteFreigabe(1)
print Fußzeile.TasteBild(11)
clock 2026-12-23 10:00:00
tick 1000
print Sollwert(5).Value
)",
     R"(Velkaro.DatumZeitEingabe = true
Velkaro.DatumZeitEingabe = false
Velkaro.DatumZeitGeaendert = false
Velkaro.Geaendert = false
Fußzeile.TasteFreigabe(1) = true
Fußzeile.TasteBild(11) = Standard\F_Exit_1024.gif
Sollwert(5).Value = 23
)"},
    {"a press while the entry mask is open does nothing",
     R"(click Sollwert(5)
click Schalter(11)
print Schalter(11).Zustand
print Velkaro.Geaendert
print Eingabemaske.Ziel
)",
     R"(Schalter(11).Zustand = false
Velkaro.Geaendert = false
Eingabemaske.Ziel = Sollwert(5)
)"},
    {"the page shown again while the entry mask is open takes no press on an input or a flag",
     R"(click Sollwert(5)
hide
show
print Sollwert(8).Enabled
print Flag.Enabled
click Sollwert(8)
print Eingabemaske.Ziel
click Flag
print Selection.Gestartet
)",
     R"(Sollwert(8).Enabled = true
Flag.Enabled = true
Eingabemaske.Ziel = Sollwert(5)
Selection.Gestartet = false
)"},
    {"a switch pressed twice is back but OK and ESC stay armed",
     R"(click Schalter(11)
print Schalter(11).Zustand
click Schalter(11)
print Schalter(11).Zustand
print Velkaro.Geaendert
print Velkaro.EingabeOffen
print Velkaro.DatumZeitGeaendert
print Fußzeile.TasteBild(10)
print Fußzeile.TasteFreigabe(10)
print Fußzeile.TasteFreigabe(1)
)",
     R"(Schalter(11).Zustand = true
Schalter(11).Zustand = false
Velkaro.Geaendert = true
Velkaro.EingabeOffen = true
Velkaro.DatumZeitGeaendert = false
Fußzeile.TasteBild(10) = Standard\OK.wmf
Fußzeile.TasteFreigabe(10) = true
Fußzeile.TasteFreigabe(1) = false
)"},
    {"key 11 unarmed does nothing",
     R"(click Fußzeile.Taste(11)
print Velkaro.Geaendert
print Velkaro.EingabeOffen
print Fußzeile.TasteBild(11)
errors
)",
     R"(Velkaro.Geaendert = false
Velkaro.EingabeOffen = false
Fußzeile.TasteBild(11) = Standard\F_Exit_1024.gif
)"},
    // The showing discarded the hour, but the clock was held: OK lets it run again.
    {"key 10 with nothing changed clears EingabeOffen and lets the clock inputs run again",
     R"(click Sollwert(8)
entry 7
entry-close
call Velkaro.WerteLesen
print Fußzeile.TasteFreigabe(10)
click Fußzeile.Taste(10)
print Velkaro.EingabeOffen
print Velkaro.DatumZeitGeaendert
print clock
)",
     R"(Fußzeile.TasteFreigabe(10) = true
Velkaro.EingabeOffen = false
Velkaro.DatumZeitGeaendert = false
clock = 2026-12-22 10:00:01
)",
     0, "",
     [](const fs::path& project) {
         // Key 10 in use on machine 0, so that it is released while unarmed.
         editFile(
             project / "Velkaro/Velkaro.ini",
             {{"F10=FALSE", "F10=TRUE"}, {"[Footer]", "[Footer]\nF10=Standard\\F_up_1024.gif"}});
     }},
    {"the page shown again while armed discards the change but keeps the entry flags",
     R"(click Sollwert(8)
entry 7
entry-close
hide
show
print Velkaro.Geaendert
print Velkaro.EingabeOffen
print Velkaro.DatumZeitGeaendert
tick 1000
print Sollwert(8).Value
click Fußzeile.Taste(11)
tick 1000
print Sollwert(8).Value
)",
     R"(Velkaro.Geaendert = false
Velkaro.EingabeOffen = true
Velkaro.DatumZeitGeaendert = true
Sollwert(8).Value = 7
Sollwert(8).Value = 10
)"},
    {"OK with an impossible date keeps the entry shown and armed for a correction or ESC",
     R"(click Sollwert(5)
entry 31
entry-close
click Sollwert(6)
entry 2
entry-close
click Fußzeile.Taste(10)
messages
print Velkaro.Geaendert
print Velkaro.EingabeOffen
print Fußzeile.TasteBild(10)
tick 2000
print Sollwert(5).Value
click Sollwert(5)
entry 28
entry-close
click Fußzeile.Taste(10)
messages
print clock
print Velkaro.EingabeOffen
)",
     std::string(kInvalidDate) + R"(Velkaro.Geaendert = true
Velkaro.EingabeOffen = true
Fußzeile.TasteBild(10) = Standard\OK.wmf
Sollwert(5).Value = 31
clock = 2026-02-28 10:00:03
Velkaro.EingabeOffen = false
)"},
    {"without a date or time entry OK does not look at an impossible date",
     R"(set Ch-1.intern_v<.i1_04> 31
set Ch-1.intern_v<.i1_05> 2
click Schalter(11)
click Fußzeile.Taste(10)
messages
print clock
print var Ch-1.param_client<.arabisch>
)",
     R"(clock = 2026-12-22 10:00:01
var Ch-1.param_client<.arabisch> = Integer 0
)"},
    {"three presses on the date format from 0 pass through 1 and 2, each green and armed, at 800",
     R"(click FormatDatum
print Velkaro.DatumFormat
print FormatDatum.Text
print FormatDatum.ForeColor
print Sollwert(5).Left
print Sollwert(6).Left
print Sollwert(7).Left
print DatumTrenn(1).Left
print DatumTrenn(2).Left
print DatumTrenn(1).Text
print Velkaro.Geaendert
print Fußzeile.TasteBild(10)
click FormatDatum
print FormatDatum.Text
print Sollwert(7).Left
print DatumTrenn(2).Text
click FormatDatum
print Velkaro.DatumFormat
print FormatDatum.Text
print FormatDatum.ForeColor
print Fußzeile.TasteFreigabe(11)
)",
     R"(Velkaro.DatumFormat = 1
FormatDatum.Text = DD.MM.YYYY
FormatDatum.ForeColor = 0,128,0
Sollwert(5).Left = 4031.25
Sollwert(6).Left = 4546.875
Sollwert(7).Left = 5062.5
DatumTrenn(1).Left = 4406.25
DatumTrenn(2).Left = 4931.25
DatumTrenn(1).Text = .
Velkaro.Geaendert = true
Fußzeile.TasteBild(10) = Standard\OK.wmf
FormatDatum.Text = YYYY/MM/DD
Sollwert(7).Left = 4031.25
DatumTrenn(2).Text = /
Velkaro.DatumFormat = 0
FormatDatum.Text = MM-DD-YYYY
FormatDatum.ForeColor = 0,128,0
Fußzeile.TasteFreigabe(11) = true
)",
     0, "",
     [](const fs::path& project) {
         // Puts the page at 800 pixels, which scales the positions expected above by 800/1024. The
         // day input in format 1 stands at 5160 on the 1024 page, as the next scenario shows, and
         // 5160 * 800 / 1024 = 4031.25; the second separator goes from 6312 to 4931.25 in the same
         // way.
         editFile(project / "velkaro-project.ini",
                  {{"aufloesung>=Integer 1024", "aufloesung>=Integer 800"}});
     }},
    {"a format of 7 shows as 0, turns into 0 and only then into 1; ESC restores it all",
     R"(set Ch-1.param_client<.formatdatum> 7
call Velkaro.WerteLesen
print FormatDatum.Text
click FormatDatum
print Velkaro.DatumFormat
print FormatDatum.Text
click FormatDatum
print FormatDatum.Text
print Sollwert(5).Left
print DatumTrenn(2).Left
print DatumTrenn(1).Text
click Fußzeile.Taste(11)
print Velkaro.DatumFormat
print FormatDatum.Text
print FormatDatum.ForeColor
print Sollwert(5).Left
print DatumTrenn(2).Left
print DatumTrenn(1).Text
print Velkaro.Geaendert
)",
     R"(FormatDatum.Text = MM-DD-YYYY
Velkaro.DatumFormat = 0
FormatDatum.Text = MM-DD-YYYY
FormatDatum.Text = DD.MM.YYYY
Sollwert(5).Left = 5160
DatumTrenn(2).Left = 6312
DatumTrenn(1).Text = .
Velkaro.DatumFormat = 7
FormatDatum.Text = MM-DD-YYYY
FormatDatum.ForeColor = 0,0,0
Sollwert(5).Left = 5820
DatumTrenn(2).Left = 6300
DatumTrenn(1).Text = -
Velkaro.Geaendert = false
)"},
    {"entry while no entry mask is open stops the script at its line",
     "entry 7\nprint Velkaro.Geaendert\n", "", 2, "script:5: no entry mask is open"},
    {"entry-close while no entry mask is open stops the script at its line", "entry-close\n", "", 2,
     "script:5: no entry mask is open"},
    {"entry takes one value", "click Sollwert(8)\nentry 7 8\n", "", 2,
     "script:6: usage: entry VALUE"},
    {"a refused entry is no script error and changes nothing",
     "click Sollwert(8)\nentry 24\nentry-close\nprint Sollwert(8).Value\nprint "
     "Velkaro.Geaendert\nprint Fußzeile.TasteFreigabe(1)\n",
     "Sollwert(8).Value = 10\nVelkaro.Geaendert = false\nFußzeile.TasteFreigabe(1) = true\n"},
};

// Takes its rows from kScenarios; what differs between them lies wholly in the Scenario, so the
// fixture holds no state of its own.
class ValueEntryTest : public ::testing::TestWithParam<Scenario> {};

// Runs a row on a page that is already created and shown, so the rows begin straight with their
// clicks and prints. A row that must act before the page is first shown does not fit here, since
// its lines come after those of shown().
TEST_P(ValueEntryTest, PrintsWhatThePageShows) {
    // A copy, because the parameter is constant and shared with the table, while the script
    // pointer is replaced below.
    Scenario s = GetParam();
    // The lines of shown() count in the script's line numbers. It contributes four, so a row's
    // first line is reported as script:5 and its second as script:6. Adding or dropping a line in
    // shown() shifts the numbers expected in the error rows.
    const std::string script = shown() + s.script;
    // Points into the local string, which therefore has to stay unchanged until the run is over.
    s.script = script.c_str();
    expectScenario(s);
}

// testName turns the sentence into a form usable as a test name. Two rows whose sentences come out
// the same would clash, as parameter names have to be unique within a suite.
INSTANTIATE_TEST_SUITE_P(Scenarios, ValueEntryTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
