// SPDX-License-Identifier: MIT
// Scenarios of the presets page, each a script run by the real velkaro-panel on a copy of
// the demo project, with the output it must print.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

// The selection panel at 1024 pixels (2472 x 6941 twips) cleared and framed along its
// edges by the language panels' raised frame.
const std::string kClearedSelectionFrame = R"(draw = clear
draw = box 0 0 2472 15 255,255,255
draw = box 0 6911 2472 6941 128,128,128
draw = line 0 0 0 6926 255,255,255
draw = line 15 0 15 6911 255,255,255
draw = line 2457 15 2457 6941 128,128,128
draw = line 2442 30 2442 6941 128,128,128
)";

// The demo project starts at 1024 pixels, level 5, with a line display; the scripts set
// what they test.
const Scenario kScenarios[] = {
    {"level 5 lays out the header-language frame and the symbols",
     R"(set Ch-1.intern<.passwort> 5
create
print Velkaro.PasswortStufe
print HeaderAuswahl.Left
print HeaderAuswahl.Visible
print HeaderAuswahlSym.Left
print SprachAuswahlSym.Picture
print HeaderAuswahlSym.Picture
print SprachAuswahlSym.Top
print HeaderAuswahlSym.Top
print HeaderFlag.Left
)",
     R"(Velkaro.PasswortStufe = 5
HeaderAuswahl.Left = 9720
HeaderAuswahl.Visible = false
HeaderAuswahlSym.Left = 8160
SprachAuswahlSym.Picture = Velkaro/Velkaro_LangView_1024.gif
HeaderAuswahlSym.Picture = Velkaro/Velkaro_LangHeader_1024.gif
SprachAuswahlSym.Top = 2490
HeaderAuswahlSym.Top = 2490
HeaderFlag.Left = 360
)"},
    {"level 4 lays out none of them",
     R"(set Ch-1.intern<.passwort> 4
create
print HeaderAuswahl.Left
print HeaderAuswahlSym.Left
print SprachAuswahlSym.Picture
print HeaderFlag.Left
)",
     R"(HeaderAuswahl.Left = 12150
HeaderAuswahlSym.Left = 10215
SprachAuswahlSym.Picture = 
HeaderFlag.Left = 465
)"},
    {"with a line display its rows are laid out, shown and captioned",
     R"(set parameter<.liniendisplay> true
create
print Feld(3).Visible
print Feld(3).Top
print Schalter(11).Visible
print Schalter(13).Top
print Beschriftung(11).Visible
print Beschriftung(11).Text
print Beschriftung(13).Text
print Beschriftung(13).FontClass
)",
     R"(Feld(3).Visible = true
Feld(3).Top = 6915
Schalter(11).Visible = true
Schalter(13).Top = 9120
Beschriftung(11).Visible = true
Beschriftung(11).Text = Liniendisplay mit Gruppe
Beschriftung(13).Text = Sprung zu neuen Warnungen
Beschriftung(13).FontClass = LSU9
)"},
    {"without a line display its rows stay hidden and keep no text",
     R"(set parameter<.liniendisplay> false
create
print Feld(3).Visible
print Feld(3).Top
print Schalter(12).Visible
print Beschriftung(12).Visible
print Beschriftung(12).Text
)",
     R"(Feld(3).Visible = false
Feld(3).Top = 9225
Schalter(12).Visible = false
Beschriftung(12).Visible = false
Beschriftung(12).Text = 
)"},
    {"at 800 pixels everything shrinks and small fonts stop at their floor",
     R"(set parameter<.aufloesung> 800
create
print Component.FaktorX
print Component.FaktorY
print Velkaro.Width
print Velkaro.Height
print Fußzeile.Top
print Fußzeile.Width
print Header.Height
print Überschrift.FontClass
print Beschriftung(5).FontClass
print Sollwert(7).Left
print Sollwert(7).Width
print Sollwert(7).FontSize
print DatumTrenn(2).FontSize
print Selection.Width
print FlagSelection.Height
print SprachAuswahlSym.Picture
)",
     R"(Component.FaktorX = 0.625
Component.FaktorY = 0.5859375
Velkaro.Width = 12000
Velkaro.Height = 9000
Fußzeile.Top = 8050.7812
Fußzeile.Width = 12000
Header.Height = 914.0625
Überschrift.FontClass = LSU9
Beschriftung(5).FontClass = LSU8
Sollwert(7).Left = 5055
Sollwert(7).Width = 750
Sollwert(7).FontSize = 10
DatumTrenn(2).FontSize = 10
Selection.Width = 1931.25
FlagSelection.Height = 5721.6797
SprachAuswahlSym.Picture = Velkaro/Velkaro_LangView_800.gif
)"},
    {"at 1280 pixels the design stands",
     R"(set parameter<.aufloesung> 1280
create
print Velkaro.Width
print Velkaro.Height
print Sollwert(8).Left
print Sollwert(8).FontSize
print Beschriftung(8).FontClass
print Überschrift.FontClass
print UhrTrenn(1).FontName
)",
     R"(Velkaro.Width = 19200
Velkaro.Height = 15360
Sollwert(8).Left = 6450
Sollwert(8).FontSize = 14
Beschriftung(8).FontClass = LSU12
Überschrift.FontClass = LSU16
UhrTrenn(1).FontName = Arial
)"},
    {"Arabic mirrors the alignment of every text-index label",
     R"(set Ch-1.param_client<.arabisch> true
create
print Component.Arabisch
print Beschriftung(1).Alignment
print Überschrift.Alignment
print FormatDatum.Alignment
print Beschriftung(11).Alignment
)",
     R"(Component.Arabisch = true
Beschriftung(1).Alignment = 3
Überschrift.Alignment = 5
FormatDatum.Alignment = 5
Beschriftung(11).Alignment = 3
)"},
    {"the page reads the project's five languages and offers the first four",
     R"(create
print Component.LanguageCatalogue.Count
print Component.LanguageCatalogue(1).LCID
print Component.LanguageCatalogue(5).LCID
print Component.LanguageCatalogue(5).Font
print Velkaro.Schnellwahl(1)
print Velkaro.Schnellwahl(2)
print Velkaro.Schnellwahl(3)
print Velkaro.Schnellwahl(4)
errors
)",
     R"(Component.LanguageCatalogue.Count = 5
Component.LanguageCatalogue(1).LCID = 1031
Component.LanguageCatalogue(5).LCID = 1025
Component.LanguageCatalogue(5).Font = Arial
Velkaro.Schnellwahl(1) = 1
Velkaro.Schnellwahl(2) = 2
Velkaro.Schnellwahl(3) = 3
Velkaro.Schnellwahl(4) = 4
)"},
    {"the host cannot give the page another size",
     R"(create
resize 5000 4000
print Velkaro.Width
print Velkaro.Height
)",
     R"(Velkaro.Width = 15360
Velkaro.Height = 11520
)"},
    {"each tick copies the clock into the six date and time inputs",
     R"(clock 2026-12-31 23:59:58
create
tick 1000
print Sollwert(5).Value
print Sollwert(6).Value
print Sollwert(7).Value
print Sollwert(8).Value
print Sollwert(9).Value
print Sollwert(10).Value
tick 1000
print Sollwert(5).Value
print Sollwert(7).Value
print Sollwert(8).Value
print var Ch-1.intern_v<.i1_06>
)",
     R"(Sollwert(5).Value = 31
Sollwert(6).Value = 12
Sollwert(7).Value = 2026
Sollwert(8).Value = 23
Sollwert(9).Value = 59
Sollwert(10).Value = 59
Sollwert(5).Value = 1
Sollwert(7).Value = 2027
Sollwert(8).Value = 0
var Ch-1.intern_v<.i1_06> = Integer 2027
)"},
    {"locking and releasing the footer restores the key colours, key 11 stays neutral",
     R"(create
call Velkaro.FußzeileFreigabe false
print Velkaro.TastenFarbe(1)
print Fußzeile.TasteFreigabe(11)
print Fußzeile.TasteFarbe(11)
call Velkaro.FußzeileFreigabe true
print Fußzeile.TasteFarbe(1)
print Fußzeile.TasteFarbe(10)
print Fußzeile.TasteFarbe(11)
print Fußzeile.TasteFreigabe(4)
print Fußzeile.TasteFreigabe(11)
)",
     R"(Velkaro.TastenFarbe(1) = 192,192,192
Fußzeile.TasteFreigabe(11) = false
Fußzeile.TasteFarbe(11) = 192,192,192
Fußzeile.TasteFarbe(1) = 192,192,192
Fußzeile.TasteFarbe(10) = 192,192,192
Fußzeile.TasteFarbe(11) = 192,192,192
Fußzeile.TasteFreigabe(4) = true
Fußzeile.TasteFreigabe(11) = true
)"},
    {"the page's frame is six drawing operations",
     R"(create
drawing Velkaro
call Velkaro.Rahmen 0 1676.25 15360 10271
drawing Velkaro
)",
     R"(draw = box 0 1676.25 15360 1691.25 255,255,255
draw = box 0 10256 15360 10271 128,128,128
draw = line 0 1676.25 0 10271 255,255,255
draw = line 15 1676.25 15 10256 255,255,255
draw = line 15345 1691.25 15345 10271 128,128,128
draw = line 15330 1706.25 15330 10271 128,128,128
)"},
    // Each size the panel is given (by its creation, then by the extent of its place on
    // the page, then by the page's layout, each nested resize included) ends with the
    // scaled design size and a frame along its edges.
    {"the selection panel keeps its scaled design size with a frame along its edges",
     R"(create
print Selection.Width
print Selection.Height
drawing Selection
)",
     "Selection.Width = 2472\nSelection.Height = 6941.25\n" + repeated(kClearedSelectionFrame, 10)},
    {"the selection panel's frame differs from the page's at the bottom",
     R"(create
drawing Selection
call Selection.Rahmen 0 0 3090 9255
drawing Selection
)",
     repeated(kClearedSelectionFrame, 10) + R"(draw = box 0 0 3090 15 255,255,255
draw = box 0 9225 3090 9255 128,128,128
draw = line 0 0 0 9240 255,255,255
draw = line 15 0 15 9225 255,255,255
draw = line 3075 15 3075 9255 128,128,128
draw = line 3060 30 3060 9255 128,128,128
)"},
    {"a value that cannot be converted leaves its field with one report",
     R"(set Ch-1.intern<.passwort> "abc"
create
print Velkaro.PasswortStufe
errors
)",
     R"(Velkaro.PasswortStufe = 0
error = 13 | Type mismatch | XVelkaro | ###U:### ###B:false### ###F:0###0UserControl_Initialize | true
)"},
    {"after a terminated page the next report creates the error-report component again",
     R"(set parameter<.uhrzeiteingabe> null
create
errors
terminate
create
errors
)",
     R"(error = 94 | Invalid use of Null | XVelkaro | ###U:### ###B:false### ###F:0###0UserControl_Initialize | true
error = 94 | Invalid use of Null | XVelkaro | ###U:### ###B:false### ###F:0###0UserControl_Initialize | true
)"},
    {"a missing picture gives exactly one message naming its full path",
     R"(create
print SprachAuswahlSym.Picture
messages
errors
)",
     R"(SprachAuswahlSym.Picture = 
message = Picture 'PROJECT/Velkaro/Velkaro_LangView_1024.gif' can not be loaded !
)",
     0, "",
     [](const std::filesystem::path& project) {
         // At 1024 pixels and level 5, the demo's own settings, the page loads this picture, so
         // the script needs no set line to reach the failure. With the file gone the Picture
         // property stays empty, one message names the full path and errors prints nothing: the
         // failure is told to the user and not reported as an error. remove() returns false
         // without throwing when the name does not exist, so a misspelt name here would show up as
         // a loaded picture in the output.
         std::filesystem::remove(project / "Velkaro/Velkaro_LangView_1024.gif");
     }},
    {"a corrupt picture behaves as a missing one",
     R"(create
print HeaderAuswahlSym.Picture
messages
)",
     R"(HeaderAuswahlSym.Picture = 
message = Picture 'PROJECT/Velkaro/Velkaro_LangHeader_1024.gif' can not be loaded !
)",
     0, "",
     [](const std::filesystem::path& project) {
         // std::ios::trunc drops the real picture first, so none of its bytes remain behind the
         // short text. The text keeps the GIF89a signature and goes on with bytes that form no
         // image, so a check of the signature alone would let it pass; the picture has to be
         // decoded to count as corrupt. The stream is a temporary, flushed and closed at the
         // semicolon, so the content is on disk when the function returns.
         std::ofstream(project / "Velkaro/Velkaro_LangHeader_1024.gif", std::ios::trunc)
             << "GIF89a but not really";
     }},
    {"without a text catalogue the keys stay on screen and the page runs on",
     R"(clock 2026-12-22 10:00:00
create
print Überschrift.Text
print Beschriftung(1).Text
errors
tick 1000
print Sollwert(8).Value
)",
     R"(Überschrift.Text = @Velkaro.0
Beschriftung(1).Text = @Velkaro.1
error = 53 | Text catalogue 'PROJECT/Program/Texts.db' can not be opened: unable to open database file | VisiWin.Texts | ###U:### ###B:false### ###F:0###TextCatalogue | true
Sollwert(8).Value = 10
)",
     0, "",
     [](const std::filesystem::path& project) {
         // Deleting the database, rather than emptying it, is what yields the expected "unable to
         // open database file" in the report. Texts then appear as their keys, such as @Velkaro.1
         // for Beschriftung(1), and the failure is reported once although several texts are looked
         // up. The tick shows that the clock still reaches the inputs: 10:00:00 plus 1000 ms is
         // 10:00:01, so Sollwert(8) holds the hour 10.
         std::filesystem::remove(project / "Program/Texts.db");
     }},
    {"colours print as R,G,B wherever they are registered",
     R"(create
print FlagSelection.RahmenFahne.BorderColor
print Fußzeile.TasteFarbeAktuell(3)
print Velkaro.TastenFarbe(4)
print Flag.Farbe
print Selection.Fahne(1).BackColor
)",
     R"(FlagSelection.RahmenFahne.BorderColor = 192,192,192
Fußzeile.TasteFarbeAktuell(3) = 192,192,192
Velkaro.TastenFarbe(4) = 192,192,192
Flag.Farbe = 0,0,0
Selection.Fahne(1).BackColor = 192,192,192
)"},
    {"names ignore letter case, the page's own and its controls' alike",
     R"(set parameter<.aufloesung> 800
create
print velkaro.PASSWORTSTUFE
print component.faktorx
print COMPONENT.LanguageCatalogue(1).lcid
print fußzeile.tastefreigabe(4)
print flag.phase
call velkaro.fußzeilefreigabe true
print Fußzeile.TasteFreigabe(4)
click FUßZEILE.TASTE(11)
)",
     R"(velkaro.PASSWORTSTUFE = 5
component.faktorx = 0.625
COMPONENT.LanguageCatalogue(1).lcid = 1031
fußzeile.tastefreigabe(4) = false
flag.phase = 0
Fußzeile.TasteFreigabe(4) = true
)"},
    {"an index outside a state array stops the script naming the path",
     "create\nprint Velkaro.ItemDefs(21).Max\n", "", 2,
     "script:2: Velkaro.ItemDefs(21).Max: Subscript out of range"},
    {"a call of an unknown member stops the script", "create\ncall Flag.Nichts 1\n", "", 2,
     "script:2: no public member Flag.Nichts"},
    {"a call with the wrong number of arguments stops the script",
     "create\ncall Velkaro.Rahmen 0 2235\n", "", 2,
     "script:2: Velkaro.Rahmen: Wrong number of arguments"},
    {"a malformed line stops the script naming the line",
     "clock 2026-12-22 10:00:00\nprint Velkaro.Geaendert \"open\n", "", 2,
     "script:2: unterminated quoted text"},
    {"an unknown command, control or property stops the script",
     "create\nprint Sollwert(8).Colour\n", "", 2, "script:2: Sollwert(8) has no property Colour"},
    {"an entry without an open entry mask is impossible", "create\nentry 7\n", "", 2,
     "script:2: no entry mask is open"},
};

// Holds no state of its own: googletest makes a new object for each row and hands the row over
// through GetParam(). A row is filled by position: name, script, expected output, exit status,
// expected error text and a function that changes the project copy. Rows that end after the output
// rely on the defaults of the rest, and a row that needs the function must spell out 0 and ""
// before it.
class ScenarioTest : public ::testing::TestWithParam<Scenario> {};

// Expected sizes follow from the design at 1280 by 1024 pixels with 15 twips to a pixel. At 800 by
// 600 the factors are 800/1280 = 0.625 and 600/1024 = 0.5859375, so the page is 19200 * 0.625 =
// 12000 wide and 15360 * 0.5859375 = 9000 high; at 1024 by 768 they are 0.8 and 0.75. The commands
// drawing and errors print what has come up since they last ran, so a second call in a script does
// not repeat the first one's lines.
TEST_P(ScenarioTest, PrintsWhatThePageHolds) {
    expectScenario(GetParam());
}

// ValuesIn copies the table when googletest registers its parameterized tests, after the static
// strings and rows above are built. A test's full name is
// Scripts/ScenarioTest.PrintsWhatThePageHolds/ followed by what testName makes of the row's name.
// googletest refuses empty, repeated or punctuated names, so two rows must still differ once their
// spaces, commas and apostrophes have been dealt with.
INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing

namespace velkaro::testing {
namespace {

// Collects the parameters of ExampleScriptTest from the source tree at run time, so a new script
// with its expected output becomes a test with no change here. It is called while googletest
// registers the tests, before the first one runs; the directory has to exist by then, since the
// iterator's constructor throws otherwise. A directory without a .txt file gives an empty vector.
std::vector<std::filesystem::path> exampleScripts() {
    std::vector<std::filesystem::path> scripts;
    // The iterator looks at this one directory and does not descend. extension() includes the dot
    // and the comparison minds letter case, so the .expected files beside the scripts are passed
    // over, as a script ending in .TXT would be.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(VELKARO_SOURCE_DIR) / "examples/scripts"))
        if (entry.path().extension() == ".txt") scripts.push_back(entry.path());
    // Directory iteration has no specified order; sorting gives the tests the same order from one
    // machine and run to the next.
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

class ExampleScriptTest : public ::testing::TestWithParam<std::filesystem::path> {};

// Each script prints what its ".expected" file beside it holds, and nothing on standard
// error.
TEST_P(ExampleScriptTest, RunsToItsEndPrintingWhatItsExpectedFileHolds) {
    std::filesystem::path expected = GetParam();
    expected.replace_extension(".expected");
    // Stops the test here, naming the path, so that a script without its expected file fails for
    // that reason and not through a confusing comparison further down.
    ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
    // The script's text, not its path, goes to run(). The project copy is a temporary made for
    // this one call and destroyed at the semicolon, so what a script changes in it does not reach
    // the next script; the result must therefore carry its output itself and not point into the
    // copy.
    const PanelResult result = DemoProjectCopy().run(readFile(GetParam()));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // An exact comparison, blanks and line ends included: an empty property prints as "Picture = "
    // with a blank at its end, so an editor that strips trailing blanks from an expected file
    // breaks the test.
    EXPECT_EQ(result.out, readFile(expected));
}

// The stem, the file name without directory and extension, names the test. The scripts come from
// one directory and share the extension, so their stems differ, but they must also differ after
// testName, because googletest refuses repeated names.
INSTANTIATE_TEST_SUITE_P(Examples, ExampleScriptTest, ::testing::ValuesIn(exampleScripts()),
                         [](const auto& info) { return testName(info.param.stem().string()); });

}  // namespace
}  // namespace velkaro::testing
