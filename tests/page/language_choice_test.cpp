// SPDX-License-Identifier: MIT
// Scenarios of the language choice on the page: the quick choice opened from either flag,
// the language switched at once, OK and ESC, right-to-left captions, and the replacement of
// a flag relayed between the quick choice and the flag list.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// The demo's fourth language becomes Arabic (its fifth, which the quick choice does not
// offer), the fifth Spanish.
void arabicFourth(const fs::path& project) {
    // Starts null and is filled by sqlite3_open, whose result is not looked at. A missing file
    // would be created empty, so the UPDATE would fail for want of the table and the function
    // would still end in the throw below.
    sqlite3* db = nullptr;
    sqlite3_open((project / "Program/Panvex.mdb").c_str(), &db);
    // Two statements in one string: sqlite3_exec runs them in order and stops at the first that
    // fails. Slot 4 holds 1034 with flag 4 in the demo, as the OK scenario shows, so the second
    // statement hands exactly that pair to row 5 and Spanish keeps a place in the catalogue. Flag
    // and language move together, and KBLayout follows the LCID in both rows.
    const char* sql =
        "UPDATE TLanguages SET LCID = 1025, KBLayout = 1025, Font = 'Arial', Flag = 5 "
        "WHERE rowid = 4;"
        "UPDATE TLanguages SET LCID = 1034, KBLayout = 1034, Flag = 4 WHERE rowid = 5;";
    // Only an SQL error makes this false; an UPDATE that finds no row counts as OK too. That row 4
    // really changed shows in the scenario itself, where Fahne(4) must give VWLanguage.Language =
    // 1025.
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed before the result is judged, so the connection is gone on both paths and no handle of
    // the test's is still open on the database when the panel reads it.
    sqlite3_close(db);
    // An exception, not an assertion: the scenario ends here with the cause named, instead of
    // running on with the Spanish fourth language and failing later over Alignment values that say
    // nothing about the database.
    if (!ok) throw std::runtime_error("cannot change the demo's languages");
}

// The demo project: level 5, access protection on, German with an English header.
const Scenario kScenarios[] = {
    {"a press on the display flag opens the quick choice beside it and locks the page",
     R"(create
show
click Flag
print Selection.Visible
print Selection.Left
print Selection.Start
print Selection.SprIndex
print Selection.Fahne(1).Text
print Selection.Fahne(4).Picture
print Selection.EngineeringTaste.Visible
print Sollwert(8).Enabled
print FormatDatum.Enabled
print HeaderAuswahl.Enabled
print Fußzeile.TasteFreigabe(1)
click Sollwert(8)
print Eingabemaske.Aktiv
click HeaderFlag
print Selection.SprIndex
)",
     R"(Selection.Visible = true
Selection.Left = 9288
Selection.Start = true
Selection.SprIndex = 1
Selection.Fahne(1).Text = Deutsch
Selection.Fahne(4).Picture = Standard/flag_4_1024.bmp
Selection.EngineeringTaste.Visible = true
Sollwert(8).Enabled = false
FormatDatum.Enabled = false
HeaderAuswahl.Enabled = false
Fußzeile.TasteFreigabe(1) = false
Eingabemaske.Aktiv = false
Selection.SprIndex = 1
)"},
    {"the flag's frame and pole open the quick choice too",
     R"(create
show
click SprachAuswahl_Image
print Selection.Visible
print Selection.SprIndex
)",
     R"(Selection.Visible = true
Selection.SprIndex = 1
)"},
    {"a header language switches only the header",
     R"(create
show
click HeaderAuswahl
print Selection.Left
click Selection.Fahne(3)
print Velkaro.HeaderSprache
print Velkaro.AnzeigeSprache
print VWLanguage.Language
print Header.Sprachen(1031)
print HeaderFlag.Quelle.Picture
print Flag.Quelle.Picture
print Überschrift.Text
print Velkaro.Geaendert
print Selection.Visible
print Selection.Start
print Fußzeile.TasteFreigabe(10)
print Fußzeile.TasteFreigabe(11)
print Fußzeile.TasteFreigabe(1)
print Sollwert(8).Enabled
)",
     R"(Selection.Left = 5352
Velkaro.HeaderSprache = 1036
Velkaro.AnzeigeSprache = 1031
VWLanguage.Language = 1031
Header.Sprachen(1031) = 1036
HeaderFlag.Quelle.Picture = Standard/flag_3_1024.bmp
Flag.Quelle.Picture = Standard/flag_1_1024.bmp
Überschrift.Text = Voreinstellungen
Velkaro.Geaendert = true
Selection.Visible = false
Selection.Start = false
Fußzeile.TasteFreigabe(10) = true
Fußzeile.TasteFreigabe(11) = true
Fußzeile.TasteFreigabe(1) = false
Sollwert(8).Enabled = true
)"},
    {"the display language switches every text at once, the keypad's included",
     R"(create
show
click Flag
click Selection.Fahne(2)
print VWLanguage.Language
print Velkaro.AnzeigeSprache
print Überschrift.Text
print Beschriftung(1).Text
print Flag.Quelle.Picture
print Header.Sprachen(1033)
click Sollwert(8)
entry 99
print Eingabemaske.Meldung
)",
     R"(VWLanguage.Language = 1033
Velkaro.AnzeigeSprache = 1033
Überschrift.Text = Presets
Beschriftung(1).Text = Display language
Flag.Quelle.Picture = Standard/flag_2_1024.bmp
Header.Sprachen(1033) = 1033
Eingabemaske.Meldung = At most 23
)"},
    // Choosing again the language already set leaves the quick choice as Escape does.
    {"the language already set, chosen again, changes nothing and arms nothing",
     R"(create
show
click Flag
click Selection.Fahne(1)
print Selection.Visible
print Velkaro.AnzeigeSprache
print Velkaro.Geaendert
print Fußzeile.TasteBild(10)
print Fußzeile.TasteFreigabe(10)
print Fußzeile.TasteFreigabe(11)
)",
     R"(Selection.Visible = false
Velkaro.AnzeigeSprache = 1031
Velkaro.Geaendert = false
Fußzeile.TasteBild(10) = Standard\empty_1024.gif
Fußzeile.TasteFreigabe(10) = false
Fußzeile.TasteFreigabe(11) = true
)"},
    {"ESC brings back the stored languages and flags",
     R"(create
show
click Flag
click Selection.Fahne(3)
click HeaderFlag
click Selection.Fahne(4)
click Fußzeile.Taste(11)
print Velkaro.AnzeigeSprache
print Velkaro.HeaderSprache
print VWLanguage.Language
print Flag.Quelle.Picture
print HeaderFlag.Quelle.Picture
print Velkaro.Geaendert
)",
     R"(Velkaro.AnzeigeSprache = 1031
Velkaro.HeaderSprache = 1033
VWLanguage.Language = 1031
Flag.Quelle.Picture = Standard/flag_1_1024.bmp
HeaderFlag.Quelle.Picture = Standard/flag_2_1024.bmp
Velkaro.Geaendert = false
)"},
    {"OK stores both languages in the host's variables",
     R"(create
show
click Flag
click Selection.Fahne(3)
click HeaderFlag
click Selection.Fahne(4)
click Fußzeile.Taste(10)
print var Ch-1.param_client<.sprache>
print var Ch-1.param_client<.hsprache>
print VWLanguage.Language
print Velkaro.Geaendert
)",
     R"(var Ch-1.param_client<.sprache> = Integer 1036
var Ch-1.param_client<.hsprache> = Integer 1034
VWLanguage.Language = 1036
Velkaro.Geaendert = false
)"},
    {"Arabic mirrors the captions; another language sets them back",
     R"(create
show
click Flag
click Selection.Fahne(4)
print VWLanguage.Language
print Überschrift.Alignment
print Einheit(2).Alignment
print Beschriftung(1).Alignment
print Beschriftung(8).Alignment
click Flag
click Selection.Fahne(1)
print Überschrift.Alignment
print Beschriftung(5).Alignment
)",
     R"(VWLanguage.Language = 1025
Überschrift.Alignment = 4
Einheit(2).Alignment = 4
Beschriftung(1).Alignment = 4
Beschriftung(8).Alignment = 4
Überschrift.Alignment = 1
Beschriftung(5).Alignment = 1
)",
     0, "", arabicFourth},
    {"a replaced flag shows on its key and enters the quick choice at the next choice",
     R"(create
show
click Flag
click Selection.EngineeringTaste
click Selection.Fahne(2)
print FlagSelection.Visible
print FlagSelection.Left
print FlagSelection.Auswahl
print FlagSelection.Nummer
click FlagSelection.Fahne(5)
click FlagSelection.Ok
print FlagSelection.Visible
print FlagSelection.Gestartet
print Selection.Visible
print Selection.WartetAufAuswahl
print Selection.Fahne(2).Picture
print Selection.Fahne(2).Text
print Selection.Fahne(2).BackColor
print Velkaro.Schnellwahl(2)
print Velkaro.Geaendert
click Selection.EngineeringTaste
click Selection.Fahne(1)
print Velkaro.Schnellwahl(2)
print Selection.Fahnen(2)
)",
     R"(FlagSelection.Visible = true
FlagSelection.Left = 6000
FlagSelection.Auswahl = 2
FlagSelection.Nummer = 2
FlagSelection.Visible = false
FlagSelection.Gestartet = false
Selection.Visible = true
Selection.WartetAufAuswahl = false
Selection.Fahne(2).Picture = Standard/flag_6_1024.bmp
Selection.Fahne(2).Text = Italienisch
Selection.Fahne(2).BackColor = 192,192,192
Velkaro.Schnellwahl(2) = 2
Velkaro.Geaendert = false
Velkaro.Schnellwahl(2) = 6
Selection.Fahnen(2) = 6
)"},
    {"Esc after browsing hands back the slot's old flag",
     R"(create
show
click Flag
click Selection.EngineeringTaste
click Selection.Fahne(3)
click FlagSelection.Up
click FlagSelection.Fahne(7)
print FlagSelection.Auswahl
click FlagSelection.Esc
print FlagSelection.Visible
print Selection.Fahnen(3)
print Selection.Fahne(3).Picture
print Selection.Fahne(3).BackColor
print Selection.WartetAufAuswahl
print Component.LanguageCatalogue(3).Flag
)",
     R"(FlagSelection.Auswahl = 10
FlagSelection.Visible = false
Selection.Fahnen(3) = 3
Selection.Fahne(3).Picture = Standard/flag_3_1024.bmp
Selection.Fahne(3).BackColor = 192,192,192
Selection.WartetAufAuswahl = false
Component.LanguageCatalogue(3).Flag = 3
)"},
    {"in engineering mode a press on either flag opens the display language's definition",
     R"(create
show
click Fußzeile.Taste(4)
click HeaderFlag
print Selection.Visible
print IniEingabe.Aktiv
print Velkaro.DefinitionIndex
)",
     R"(Selection.Visible = false
IniEingabe.Aktiv = true
Velkaro.DefinitionIndex = 1
)"},
};

// Holds no state of its own: what a scenario needs comes with its parameter, so the scenarios do
// not depend on their order in the table. The class is there to give the parameterised suite its
// name and its Scenario type.
class LanguageChoiceTest : public ::testing::TestWithParam<Scenario> {};

// One body for the whole table. A new case is a new entry in kScenarios, its script and the exact
// text it prints; nothing has to be added here.
TEST_P(LanguageChoiceTest, PrintsWhatThePageHolds) {
    expectScenario(GetParam());
}

// The generator turns each entry's sentence into the test's name. GoogleTest takes only letters,
// digits and underscores there and refuses two equal names in one suite, so the sentences must
// stay different after testName has reshaped them.
INSTANTIATE_TEST_SUITE_P(Scripts, LanguageChoiceTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

// Goes one step further than the scenario in which OK stores both languages: that one reads the
// host's variables through the page, this one reads the presets file itself once the run is over.
TEST(LanguageChoiceOk, StoresBothLanguagesInThePresetsFile) {
    DemoProjectCopy demo;
    // The script picks 1036 for the display by Fahne(3) and 1034 for the header by Fahne(4), then
    // presses key 10, the OK. Both differ from the 1031 and 1033 the page starts with, so storing
    // the old languages again could not pass.
    const PanelResult result = demo.run(
        "create\nshow\nclick Flag\nclick Selection.Fahne(3)\nclick HeaderFlag\n"
        "click Selection.Fahne(4)\nclick Fußzeile.Taste(10)\n");
    // Stops here when the run failed: the file would then say nothing about OK, and the panel's
    // error output is the better message.
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string presets = readFile(demo.root() / "drive-c/MorvekPresets.ini");
    // The line end belongs to the search: it closes the number and checks the CRLF the file is
    // written with. "Language=1036" would also be found inside "HeaderLanguage=1036", so the
    // script must choose two different languages; with 1034 for the header, a hit here can only be
    // the display's line.
    EXPECT_NE(presets.find("Language=1036\r\n"), std::string::npos) << presets;
    // Searched with its full key, so the display's line cannot answer for it. If the two languages
    // were stored the wrong way round, both checks would fail.
    EXPECT_NE(presets.find("HeaderLanguage=1034\r\n"), std::string::npos) << presets;
}

}  // namespace
}  // namespace velkaro::testing
