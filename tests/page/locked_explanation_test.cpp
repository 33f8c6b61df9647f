// SPDX-License-Identifier: MIT
// Scenarios of a locked input that says why: a touch on it shows for two seconds, in the
// current language, the access level its setting needs, and nothing else happens.

#include <gtest/gtest.h>

#include <filesystem>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// The demo's machine 0 needs level 2 for the date and time, 1 for the date format, 3 for
// the line display's switches and 0 for the display language. At 1024 pixels the hour
// input stands at x 344 to 375, y 428 to 453; the date format at x 344 to 495, y 355 to
// 381; the display language's flag at x 410 to 481, y 144 to 214.
const Scenario kScenarios[] = {
    {"a touch on the locked hour names its level in German and changes nothing",
     R"(set Ch-1.intern<.passwort> 0
create
show
touch 360 440
notices
print notice
print Eingabemaske.Aktiv
print Velkaro.Geaendert
print Velkaro.DatumZeitEingabe
print Fußzeile.TasteFreigabe(1)
messages
)",
     R"(notice = Gesperrt: Zugriffsstufe 2 nötig
notice = Gesperrt: Zugriffsstufe 2 nötig
Eingabemaske.Aktiv = false
Velkaro.Geaendert = false
Velkaro.DatumZeitEingabe = false
Fußzeile.TasteFreigabe(1) = true
)"},
    {"the explanation goes after two seconds",
     R"(set Ch-1.intern<.passwort> 0
create
show
touch 360 440
tick 1999
print notice
tick 1
print notice
notices
)",
     R"(notice = Gesperrt: Zugriffsstufe 2 nötig
notice = 
notice = Gesperrt: Zugriffsstufe 2 nötig
)"},
    // The explanation stands over the header band, beside every input: a touch there passes
    // on to the header, and the explanation goes when its time is up.
    {"a touch on the explanation passes on and it goes after its two seconds",
     R"(set Ch-1.intern<.passwort> 0
create
show
touch 360 440
touch 500 30
print notice
tick 2000
print notice
notices
)",
     "notice = Gesperrt: Zugriffsstufe 2 nötig\nnotice = \n"
     "notice = Gesperrt: Zugriffsstufe 2 nötig\n"},
    {"after a switch to English the explanation is English",
     R"(set Ch-1.intern<.passwort> 0
create
show
click Flag
click Selection.Fahne(2)
touch 360 440
notices
)",
     "notice = Locked: access level 2 needed\n"},
    {"an unlocked input opens its entry and explains nothing",
     R"(set Ch-1.intern<.passwort> 2
create
show
touch 360 440
print Eingabemaske.Ziel
notices
print notice
)",
     "Eingabemaske.Ziel = Sollwert(8)\nnotice = \n"},
    {"without definitions the locked hour names the engineer's level",
     R"(set Ch-1.intern<.passwort> 3
create
show
notices
touch 360 440
notices
)",
     R"(notice = Die Voreinstellungsdefinitionen können nicht gelesen werden: die Einstellungen bleiben gesperrt.
notice = Gesperrt: Zugriffsstufe 5 nötig
)",
     0, "", [](const fs::path& project) { fs::remove(project / "Velkaro/Velkaro.mdb"); }},
    {"a locked switch, the date format and the flag explain themselves and stay as they are",
     R"(set Ch-1.intern<.passwort> 0
create
show
click Schalter(12)
print Schalter(12).Zustand
touch 420 368
print Velkaro.DatumFormat
touch 440 160
print Selection.Visible
print Velkaro.Geaendert
notices
)",
     R"(Schalter(12).Zustand = true
Velkaro.DatumFormat = 0
Selection.Visible = false
Velkaro.Geaendert = false
notice = Gesperrt: Zugriffsstufe 3 nötig
notice = Gesperrt: Zugriffsstufe 1 nötig
notice = Gesperrt: Zugriffsstufe 4 nötig
)",
     0, "",
     [](const fs::path& project) {
         changeDefinitions(project,
                           "UPDATE PRESET_DEFS SET Pass = 4 WHERE var_name = "
                           "'Ch-1.param_client<.sprache>'");
     }},
    {"without clock entry the date says that no level opens it",
     R"(set Ch-1.intern<.passwort> 5
set parameter<.uhrzeiteingabe> false
create
show
touch 360 440
notices
)",
     "notice = Gesperrt: Datum und Uhrzeit werden an diesem Panel nicht eingestellt\n"},
    {"while the entry mask is open a locked switch says nothing",
     R"(set Ch-1.intern<.passwort> 2
create
show
touch 360 440
click Schalter(12)
print Schalter(12).Zustand
print Eingabemaske.Ziel
notices
)",
     "Schalter(12).Zustand = true\nEingabemaske.Ziel = Sollwert(8)\n"},
    {"a project without the text explains in English",
     R"(set Ch-1.intern<.passwort> 0
create
show
touch 360 440
notices
)",
     "notice = Locked: access level 2 needed\n", 0, "",
     [](const fs::path& project) {
         runSql(project / "Program/Texts.db", "DELETE FROM TTexts WHERE TextKey = 'Notice.7'");
     }},
};

class LockedExplanationTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(LockedExplanationTest, PrintsWhatThePageShows) {
    expectScenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LockedExplanationTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
