// SPDX-License-Identifier: MIT
// Scenarios of the language panels, the quick choice Selection and the flag list
// FlagSelection, each a script run by the real velkaro-panel on a copy of the demo project.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

void execute(const fs::path& database, const std::string& sql) {
    // Stays null only if SQLite cannot even allocate the handle; sqlite3_errmsg and sqlite3_close
    // both accept null.
    sqlite3* db = nullptr;
    // The && keeps the SQL from running on a database that did not open. The last null of
    // sqlite3_exec declines its own error text, which would otherwise have to be freed; the text
    // is taken from the connection instead.
    const bool ok =
        sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The text belongs to the connection, so it is copied before the close. A failed open normally
    // leaves a handle as well, and that handle carries the reason.
    const std::string message = sqlite3_errmsg(db);
    // Closed on both paths and before the throw: the handle of a failed open has to be released
    // too, and no lock may remain on the file when the panel opens it.
    sqlite3_close(db);
    if (!ok) throw std::runtime_error(message);
}

// Removes the language name of flag n in every language.
void removeName(const fs::path& project, int n) {
    // The number is part of an exact key, so 1 removes Language.1 and leaves Language.10 alone. No
    // language is named in the condition, which is why one statement clears them all.
    execute(project / "Program/Texts.db",
            "DELETE FROM TTexts WHERE TextKey = 'Language." + std::to_string(n) + "'");
}

// Takes the bitmaps of flag n away and leaves its name in place. Empty_1024.gif, which stands in
// for flag 0, has another name pattern and is not touched.
void removePictures(const fs::path& project, int n) {
    // One file for each screen width, for n = 8 flag_8_800.bmp, flag_8_1024.bmp and
    // flag_8_1280.bmp. fs::remove only returns false for a file that does not exist, so a flag
    // without pictures is no error.
    for (const char* width : {"800", "1024", "1280"})
        fs::remove(project / "Standard" / ("flag_" + std::to_string(n) + "_" + width + ".bmp"));
}

// The demo project lists flags 0 to 30; this keeps flags 0 to count - 1.
void keepFlags(const fs::path& project, int count) {
    // With count 25 the loop clears flags 25 to 30, with count 6 flags 6 to 30; from 31 on it does
    // nothing. The 30 is the demo's last flag and has to move with it.
    for (int n = count; n <= 30; ++n) {
        // Name and pictures must both go, because the list still counts a flag that has either of
        // them. The scenario that takes only the name of 7 and only the pictures of 8 shows both
        // still listed.
        removeName(project, n);
        removePictures(project, n);
    }
}

// Cuts the language table down to its first rows. With count 2 the rows with rowid 1 and 2 stay,
// which relies on the demo's rowids running from 1 without gaps. Start_S may still pass four flags
// afterwards; the keys beyond the last language stay hidden.
void keepLanguages(const fs::path& project, int count) {
    execute(project / "Program/Panvex.mdb",
            "DELETE FROM TLanguages WHERE rowid > " + std::to_string(count));
}

// The demo project starts at 1024 pixels, level 5, access protection on.
const Scenario kSelection[] = {
    {"two languages fill two keys; the others stay hidden, also in engineering mode",
     R"(create
call Selection.Visible true
call Selection.Start_S 1 1 2 3 4 true
print Selection.Fahne(1).Visible
print Selection.Fahne(2).Text
print Selection.Fahne(2).Picture
print Selection.Fahne(3).Visible
click Selection.EngineeringTaste
print Selection.Fahne(3).Enabled
print Selection.Fahne(3).Visible
)",
     R"(Selection.Fahne(1).Visible = true
Selection.Fahne(2).Text = Englisch
Selection.Fahne(2).Picture = Standard/flag_2_1024.bmp
Selection.Fahne(3).Visible = false
Selection.Fahne(3).Enabled = true
Selection.Fahne(3).Visible = false
)",
     0, "", [](const fs::path& project) { keepLanguages(project, 2); }},
    {"five languages fill four keys with flag, name and the engineering key's picture",
     R"(create
call Selection.Visible true
call Selection.Start_S 1 1 2 3 4 true
print Component.LanguageCatalogue.Count
print Selection.Start
print Selection.Fahne(4).Visible
print Selection.Fahne(4).Enabled
print Selection.Fahne(4).Text
print Selection.Fahne(4).Picture
print Selection.EngineeringTaste.Visible
print Selection.EngineeringTaste.Picture
print Selection.Height
messages
errors
)",
     R"(Component.LanguageCatalogue.Count = 5
Selection.Start = true
Selection.Fahne(4).Visible = true
Selection.Fahne(4).Enabled = true
Selection.Fahne(4).Text = Spanisch
Selection.Fahne(4).Picture = Standard/flag_4_1024.bmp
Selection.EngineeringTaste.Visible = true
Selection.EngineeringTaste.Picture = Standard/F_engine_1024.gif
Selection.Height = 6941.25
)"},
    {"flag 0 shows the empty picture, disabled until engineering mode",
     R"(create
call Selection.Visible true
call Selection.Start_S 1 1 0 3 4 true
print Selection.Fahne(2).Picture
print Selection.Fahne(2).Enabled
print Selection.Fahne(2).Text
click Selection.EngineeringTaste
print Selection.EngineeringAktiv
print Selection.EngineeringTaste.BackColor
print Selection.Fahne(2).Enabled
click Selection.EngineeringTaste
print Selection.EngineeringAktiv
print Selection.EngineeringTaste.BackColor
print Selection.Fahne(2).Enabled
print Selection.Fahne(1).Enabled
)",
     R"(Selection.Fahne(2).Picture = Standard/Empty_1024.gif
Selection.Fahne(2).Enabled = false
Selection.Fahne(2).Text = keine
Selection.EngineeringAktiv = true
Selection.EngineeringTaste.BackColor = 0,255,0
Selection.Fahne(2).Enabled = true
Selection.EngineeringAktiv = false
Selection.EngineeringTaste.BackColor = 192,192,192
Selection.Fahne(2).Enabled = false
Selection.Fahne(1).Enabled = true
)"},
    {"below level 5 the engineering key is hidden; the panel keeps its size",
     R"(set Ch-1.intern<.passwort> 4
create
call Selection.Start_S 1 1 2 3 4 true
print Selection.EngineeringTaste.Visible
print Selection.Height
set Ch-1.intern<.passwort> 5
call Selection.Start_S 1 1 2 3 4 true
print Selection.EngineeringTaste.Visible
)",
     R"(Selection.EngineeringTaste.Visible = false
Selection.Height = 6941.25
Selection.EngineeringTaste.Visible = true
)"},
    {"with access protection off the engineering key is hidden at level 5",
     R"(protection off
create
call Selection.Start_S 1 1 2 3 4 true
print Selection.EngineeringTaste.Visible
)",
     R"(Selection.EngineeringTaste.Visible = false
)"},
    {"a level that cannot be read hides the engineering key and is reported",
     R"(create
set Ch-1.intern<.passwort> "x"
call Selection.Start_S 1 1 2 3 4 true
print Selection.EngineeringTaste.Visible
print Selection.Fahne(1).Visible
errors
)",
     R"(Selection.EngineeringTaste.Visible = false
Selection.Fahne(1).Visible = true
error = 13 | Type mismatch | XVelkaro | ###U:### ###B:false### ###F:0###Start_S | true
)"},
    {"while a replacement is open no key reacts",
     R"(create
call Selection.Visible true
call Selection.Start_S 2 1 2 3 4 true
click Selection.EngineeringTaste
click Selection.Fahne(2)
print Selection.WartetAufAuswahl
print Selection.Fahne(1).BackColor
print Selection.Fahne(2).BackColor
click Selection.Fahne(1)
click Selection.EngineeringTaste
print Selection.Fahne(1).BackColor
print Selection.Fahne(2).BackColor
print Selection.EngineeringAktiv
print Selection.WartetAufAuswahl
)",
     R"(Selection.WartetAufAuswahl = true
Selection.Fahne(1).BackColor = 192,192,192
Selection.Fahne(2).BackColor = 0,255,0
Selection.Fahne(1).BackColor = 192,192,192
Selection.Fahne(2).BackColor = 0,255,0
Selection.EngineeringAktiv = true
Selection.WartetAufAuswahl = true
)"},
    {"the old flag handed back ends the waiting and restores the key",
     R"(create
call Selection.Visible true
call Selection.Start_S 2 1 2 3 4 true
click Selection.EngineeringTaste
click Selection.Fahne(2)
call Selection.FlagSelectionFertig 2 2 false
print Selection.WartetAufAuswahl
call Selection.FlagSelectionFertig 2 2 true
print Selection.WartetAufAuswahl
print Selection.Fahnen(2)
print Selection.Fahne(2).BackColor
print Selection.Fahne(2).Text
print Selection.Fahne(2).Picture
print Selection.EngineeringAktiv
call Selection.FlagSelectionFertig 0 3 true
print Selection.Fahne(3).Picture
print Selection.Fahne(3).Enabled
)",
     R"(Selection.WartetAufAuswahl = true
Selection.WartetAufAuswahl = false
Selection.Fahnen(2) = 2
Selection.Fahne(2).BackColor = 192,192,192
Selection.Fahne(2).Text = Englisch
Selection.Fahne(2).Picture = Standard/flag_2_1024.bmp
Selection.EngineeringAktiv = true
Selection.Fahne(3).Picture = Standard/Empty_1024.gif
Selection.Fahne(3).Enabled = true
)"},
    {"a slot outside 1 to 4 only ends the waiting; its steps are reported",
     R"(create
call Selection.Visible true
call Selection.Start_S 2 1 2 3 4 true
click Selection.EngineeringTaste
click Selection.Fahne(2)
call Selection.FlagSelectionFertig 9 7 true
print Selection.WartetAufAuswahl
print Selection.Fahne(2).BackColor
errors
)",
     R"(Selection.WartetAufAuswahl = false
Selection.Fahne(2).BackColor = 0,255,0
error = 9 | Subscript out of range | XVelkaro | ###U:### ###B:false### ###F:0###FlagSelectionFertig | true
error = 9 | Subscript out of range | XVelkaro | ###U:### ###B:false### ###F:0###FlagSelectionFertig | false
error = 9 | Subscript out of range | XVelkaro | ###U:### ###B:false### ###F:0###FlagSelectionFertig | false
error = 9 | Subscript out of range | XVelkaro | ###U:### ###B:false### ###F:0###FlagSelectionFertig | false
)"},
    {"Start_S false only stores its arguments",
     R"(create
call Selection.Start_S 2 5 6 7 8 false
print Selection.Start
print Selection.SprIndex
print Selection.Fahnen(1)
print Selection.Fahnen(4)
print Selection.Fahne(1).Visible
)",
     R"(Selection.Start = false
Selection.SprIndex = 2
Selection.Fahnen(1) = 5
Selection.Fahnen(4) = 8
Selection.Fahne(1).Visible = false
)"},
};

// Has no state of its own: GoogleTest makes a new object for each entry of kSelection, and each
// entry brings its whole script, including the create, so the order of the entries does not
// matter.
class QuickChoiceTest : public ::testing::TestWithParam<Scenario> {};

// Start_S takes the language index, the flags of keys 1 to 4 and the start switch: 2 5 6 7 8 false
// gives SprIndex 2, Fahnen(1) 5 and Fahnen(4) 8 and shows nothing. FlagSelectionFertig takes flag,
// key and a closing switch: 0 3 true puts the empty picture on key 3, while 2 2 false leaves the
// panel waiting.
TEST_P(QuickChoiceTest, PrintsWhatThePanelHolds) {
    expectScenario(GetParam());
}

// testName makes the test's name from the scenario's sentence. GoogleTest accepts only letters,
// digits and underscores there and refuses duplicates, so two scenarios of this table must not end
// up with the same name.
INSTANTIATE_TEST_SUITE_P(Scripts, QuickChoiceTest, ::testing::ValuesIn(kSelection),
                         [](const auto& info) { return testName(info.param.name); });

// The rows of the flag list as the operator reads them: the name of each row and whether it
// is the selected one.
const char* const kRows = R"(print FlagSelection.FahneText(1).Text
print FlagSelection.FahneText(1).BackColor
print FlagSelection.FahneText(6).Text
print FlagSelection.FahneText(6).BackColor
print FlagSelection.FahneText(6).ForeColor
print FlagSelection.Hinter(6).BackColor
print FlagSelection.Fahne(6).Picture
print FlagSelection.FahneText(10).Text
print FlagSelection.Up.Enabled
print FlagSelection.Down.Enabled
)";

// Puts the lines that each list scenario needs in front: the page is created and the flag list
// made visible before the start call. Pass start without a line break at its end, since one is
// added here; then is appended as it is, so its lines need their own. In the start call the first
// number is the flag, the second the language: after Start 3 3 true, Ok stores into
// LanguageCatalogue(3).
std::string script(const std::string& start, const std::string& then = "") {
    return "create\ncall FlagSelection.Visible true\n" + start + "\n" + then;
}

// A scenario of the flag list, its script made of a start and what follows.
struct ListScenario {
    // Only a pointer, which is enough because the names are literals that live as long as the
    // program.
    const char* name;
    // Owns its text, unlike the name: script() returns a temporary string, and a bare pointer into
    // it would dangle as soon as the table entry was built.
    std::string script;
    // The complete output. The commands messages and errors print nothing when there is nothing to
    // tell, so a script that ends with them and expects no such line also checks that none was
    // raised.
    std::string expected;
    // Changes the copied project for this scenario; left null, the demo's 31 flags stay as they
    // are.
    std::function<void(const fs::path& project)> prepare = nullptr;
};

// The expected first flag, Erste, is the start flag held between 0 and the count less ten, or 0
// for a shorter list. With 25 flags, 20 gives 15 and 3 stays 3; with 31 flags, 40 gives 21 and -3
// gives 0. Row r shows flag Erste + r - 1, so row 6 from 15 is flag 20. Up raises Erste and is
// disabled at the end of the list, Down lowers it and is disabled at 0.
const ListScenario kList[] = {
    {"25 flags started at 20 show flags 15 to 24, flag 20 in row 6",
     script("call FlagSelection.Start 20 1 true",
            std::string("print FlagSelection.Anzahl\nprint FlagSelection.Erste\n") + kRows +
                "print FlagSelection.Bild.Picture\nprint FlagSelection.Bild.Top\n"
                "print FlagSelection.RahmenFahne.Left\nprint FlagSelection.RahmenFahne.Top\n"
                "print FlagSelection.RahmenFahne.Width\nprint FlagSelection.RahmenFahne.Height\n"
                "print FlagSelection.Fahne(6).Top\nprint FlagSelection.FahnenListe(24)\n"
                "print FlagSelection.FahnenListe(25)\nmessages\nerrors\n"),
     R"(FlagSelection.Anzahl = 25
FlagSelection.Erste = 15
FlagSelection.FahneText(1).Text = Ungarisch
FlagSelection.FahneText(1).BackColor = 192,192,192
FlagSelection.FahneText(6).Text = Russisch
FlagSelection.FahneText(6).BackColor = 0,0,192
FlagSelection.FahneText(6).ForeColor = 255,255,255
FlagSelection.Hinter(6).BackColor = 0,0,192
FlagSelection.Fahne(6).Picture = Standard/flag_20_1024.bmp
FlagSelection.FahneText(10).Text = Portugiesisch
FlagSelection.Up.Enabled = false
FlagSelection.Down.Enabled = true
FlagSelection.Bild.Picture = Standard/flag_20_1024.bmp
FlagSelection.Bild.Top = 112.5
FlagSelection.RahmenFahne.Left = 2325
FlagSelection.RahmenFahne.Top = 1965
FlagSelection.RahmenFahne.Width = 510
FlagSelection.RahmenFahne.Height = 285
FlagSelection.Fahne(6).Top = 1980
FlagSelection.FahnenListe(24) = 24
FlagSelection.FahnenListe(25) = -1
)",
     [](const fs::path& project) { keepFlags(project, 25); }},
    {"25 flags started at 3 show flag 3 in row 1 and scroll both ways",
     script("call FlagSelection.Start 3 1 true",
            std::string("print FlagSelection.Erste\n") + kRows),
     R"(FlagSelection.Erste = 3
FlagSelection.FahneText(1).Text = Französisch
FlagSelection.FahneText(1).BackColor = 0,0,192
FlagSelection.FahneText(6).Text = Deutsch (Österreich)
FlagSelection.FahneText(6).BackColor = 192,192,192
FlagSelection.FahneText(6).ForeColor = 0,0,0
FlagSelection.Hinter(6).BackColor = 192,192,192
FlagSelection.Fahne(6).Picture = Standard/flag_8_1024.bmp
FlagSelection.FahneText(10).Text = Dänisch
FlagSelection.Up.Enabled = true
FlagSelection.Down.Enabled = true
)",
     [](const fs::path& project) { keepFlags(project, 25); }},
    {"fewer than ten flags hide the surplus rows and keep their cells",
     script("call FlagSelection.Start 5 1 true",
            "print FlagSelection.Erste\nprint FlagSelection.Anzahl\n"
            "print FlagSelection.Fahne(6).Visible\nprint FlagSelection.Fahne(7).Visible\n"
            "print FlagSelection.FahneText(7).Visible\nprint FlagSelection.Fahne(7).Picture\n"
            "print FlagSelection.Hinter(7).BackColor\n"
            "print FlagSelection.Up.Enabled\nprint FlagSelection.Down.Enabled\n"),
     R"(FlagSelection.Erste = 0
FlagSelection.Anzahl = 6
FlagSelection.Fahne(6).Visible = true
FlagSelection.Fahne(7).Visible = false
FlagSelection.FahneText(7).Visible = false
FlagSelection.Fahne(7).Picture = Standard/Empty_1024.gif
FlagSelection.Hinter(7).BackColor = 192,192,192
FlagSelection.Up.Enabled = false
FlagSelection.Down.Enabled = false
)",
     [](const fs::path& project) { keepFlags(project, 6); }},
    {"a flag outside the list highlights no row and leaves preview and frame",
     script("call FlagSelection.Start 5 1 true",
            "call FlagSelection.Start 40 1 true\n"
            "print FlagSelection.Erste\nprint FlagSelection.Auswahl\n"
            "print FlagSelection.Hinter(10).BackColor\nprint FlagSelection.Bild.Picture\n"
            "print FlagSelection.RahmenFahne.Top\n"
            "call FlagSelection.Start -3 1 true\n"
            "print FlagSelection.Erste\nprint FlagSelection.FahneText(1).BackColor\n"
            "click FlagSelection.Ok\nprint Component.LanguageCatalogue(1).Flag\nerrors\n"),
     R"(FlagSelection.Erste = 21
FlagSelection.Auswahl = 40
FlagSelection.Hinter(10).BackColor = 192,192,192
FlagSelection.Bild.Picture = Standard/flag_5_1024.bmp
FlagSelection.RahmenFahne.Top = 45
FlagSelection.Erste = 0
FlagSelection.FahneText(1).BackColor = 192,192,192
Component.LanguageCatalogue(1).Flag = -3
)"},
    {"the row of flag 0 shows the empty picture and its name, or 0 without one",
     script("call FlagSelection.Start 0 1 true",
            "print FlagSelection.Fahne(1).Picture\nprint FlagSelection.Bild.Picture\n"
            "print FlagSelection.FahneText(1).Text\nprint FlagSelection.FahneText(1).BackColor\n"),
     R"(FlagSelection.Fahne(1).Picture = Standard/Empty_1024.gif
FlagSelection.Bild.Picture = Standard/Empty_1024.gif
FlagSelection.FahneText(1).Text = keine
FlagSelection.FahneText(1).BackColor = 0,0,192
)"},
    {"flag 0 without a name still starts the list from its picture",
     script("call FlagSelection.Start 0 1 true",
            "print FlagSelection.Anzahl\nprint FlagSelection.FahneText(1).Text\n"),
     R"(FlagSelection.Anzahl = 31
FlagSelection.FahneText(1).Text = 0
)",
     [](const fs::path& project) {
         // Without its name the row falls back to the number, hence the expected text 0.
         removeName(project, 0);
         // The copied picture is now all that keeps flag 0 in the list. With the name gone and no
         // such file the count is 0, as a later scenario shows, because the list ends at the first
         // flag that has neither. Only the 1024 file is needed at the demo's width. copy_file
         // throws if the target exists, so the demo itself must not contain this file.
         fs::copy_file(project / "Standard/Empty_1024.gif", project / "Standard/flag_0_1024.bmp");
     }},
    {"a picture without a name and a name without a picture are listed",
     script("call FlagSelection.Start 7 1 true",
            "print FlagSelection.Anzahl\nprint FlagSelection.Erste\n"
            "print FlagSelection.FahneText(6).Text\nprint FlagSelection.Fahne(6).Picture\n"
            "print FlagSelection.FahneText(7).Text\nprint FlagSelection.Fahne(7).Picture\n"
            "messages\n"),
     R"(FlagSelection.Anzahl = 12
FlagSelection.Erste = 2
FlagSelection.FahneText(6).Text = 7
FlagSelection.Fahne(6).Picture = Standard/flag_7_1024.bmp
FlagSelection.FahneText(7).Text = Deutsch (Österreich)
FlagSelection.Fahne(7).Picture = 
message = Picture 'PROJECT/Standard/flag_8_1024.bmp' can not be loaded !
)",
     [](const fs::path& project) {
         // Flag 7 keeps its picture, so its row shows the picture with the bare number as text.
         removeName(project, 7);
         // Flag 8 keeps its name, so it is still listed; its row stays without a picture and
         // loading it gives the expected message.
         removePictures(project, 8);
         // Flag 12 loses both, and the list ends there although 13 to 30 still exist. That makes
         // the count 12 and the first flag 12 - 10 = 2, which puts flag 7 in row 6 and flag 8 in
         // row 7.
         removeName(project, 12);
         removePictures(project, 12);
     }},
    {"flag 0 without picture or name makes the list empty",
     script("call FlagSelection.Start 3 1 true",
            "print FlagSelection.Anzahl\nprint FlagSelection.Erste\n"
            "print FlagSelection.Fahne(1).Visible\nprint FlagSelection.FahneText(1).Visible\n"
            "print FlagSelection.Up.Enabled\nprint FlagSelection.Down.Enabled\n"),
     R"(FlagSelection.Anzahl = 0
FlagSelection.Erste = 0
FlagSelection.Fahne(1).Visible = false
FlagSelection.FahneText(1).Visible = false
FlagSelection.Up.Enabled = false
FlagSelection.Down.Enabled = false
)",
     [](const fs::path& project) { removeName(project, 0); }},
    {"scrolling moves the rows; the highlight follows the selection, preview and frame stay",
     script(
         "call FlagSelection.Start 3 1 true",
         "click FlagSelection.Down\nclick FlagSelection.Down\nclick FlagSelection.Down\n"
         "click FlagSelection.Down\nprint FlagSelection.Erste\nprint FlagSelection.Down.Enabled\n"
         "print FlagSelection.FahneText(4).BackColor\n"
         "click FlagSelection.Up\nclick FlagSelection.Up\nclick FlagSelection.Up\n"
         "click FlagSelection.Up\nprint FlagSelection.Erste\n"
         "print FlagSelection.FahneText(1).BackColor\nprint FlagSelection.RahmenFahne.Top\n"
         "print FlagSelection.Bild.Picture\n"
         "click FlagSelection.FahneText(3)\nprint FlagSelection.Auswahl\n"
         "print FlagSelection.RahmenFahne.Top\nprint FlagSelection.Bild.Picture\n"
         "click FlagSelection.Fahne(10)\nprint FlagSelection.Auswahl\n"
         "print FlagSelection.Up.Picture\nprint FlagSelection.Down.Picture\n"
         "print FlagSelection.Ok.Picture\n"),
     R"(FlagSelection.Erste = 0
FlagSelection.Down.Enabled = false
FlagSelection.FahneText(4).BackColor = 0,0,192
FlagSelection.Erste = 4
FlagSelection.FahneText(1).BackColor = 192,192,192
FlagSelection.RahmenFahne.Top = 45
FlagSelection.Bild.Picture = Standard/flag_3_1024.bmp
FlagSelection.Auswahl = 6
FlagSelection.RahmenFahne.Top = 810
FlagSelection.Bild.Picture = Standard/flag_6_1024.bmp
FlagSelection.Auswahl = 13
FlagSelection.Up.Picture = Standard/F_down_1024.gif
FlagSelection.Down.Picture = Standard/F_up_1024.gif
FlagSelection.Ok.Picture = Standard/OK.wmf
)"},
    {"Up at the end of the list stays at the last ten rows",
     script("call FlagSelection.Start 30 1 true",
            "print FlagSelection.Erste\nprint FlagSelection.Up.Enabled\n"
            "click FlagSelection.Down\nclick FlagSelection.Up\nclick FlagSelection.Up\n"
            "print FlagSelection.Erste\n"),
     R"(FlagSelection.Erste = 21
FlagSelection.Up.Enabled = false
FlagSelection.Erste = 21
)"},
    {"Ok stores the flag in the language database, read back by a fresh start",
     script("call FlagSelection.Start 3 3 true",
            "click FlagSelection.Fahne(6)\nclick FlagSelection.Ok\n"
            "print Component.LanguageCatalogue(3).Flag\nterminate\ncreate\n"
            "print Component.LanguageCatalogue(3).Flag\nprint Component.LanguageCatalogue(1).Flag\n"
            "errors\n"),
     R"(Component.LanguageCatalogue(3).Flag = 8
Component.LanguageCatalogue(3).Flag = 8
Component.LanguageCatalogue(1).Flag = 1
)"},
    {"a missing language database while Ok stores is reported; the list worked on",
     script("call FlagSelection.Start 3 1 true",
            "click FlagSelection.Fahne(2)\nclick FlagSelection.Up\nclick FlagSelection.Ok\n"
            "errors\nprint FlagSelection.Erste\nprint FlagSelection.Auswahl\n"),
     R"(error = 3024 | Could not find file 'PROJECT/Program/Panvex.mdb'. | DAO.Workspace | ###U:### ###B:false### ###F:0###SprachenEinlesen | true
error = 91 | Object variable or With block variable not set | XVelkaro | ###U:### ###B:false### ###F:0###DatenSchreiben | false
FlagSelection.Erste = 4
FlagSelection.Auswahl = 4
)",
     [](const fs::path& project) { fs::remove(project / "Program/Panvex.mdb"); }},
    {"a damaged flag picture leaves its row without a picture and the list usable",
     script("call FlagSelection.Start 2 1 true",
            "print FlagSelection.Fahne(1).Picture\nprint FlagSelection.Bild.Picture\n"
            "print FlagSelection.FahneText(1).Text\nmessages\n"
            "click FlagSelection.Fahne(2)\nprint FlagSelection.Auswahl\n"
            "print FlagSelection.Bild.Picture\nmessages\nerrors\n"),
     R"(FlagSelection.Fahne(1).Picture = 
FlagSelection.Bild.Picture = 
FlagSelection.FahneText(1).Text = Englisch
message = Picture 'PROJECT/Standard/flag_2_1024.bmp' can not be loaded !
message = Picture 'PROJECT/Standard/flag_2_1024.bmp' can not be loaded !
FlagSelection.Auswahl = 3
FlagSelection.Bild.Picture = Standard/flag_3_1024.bmp
message = Picture 'PROJECT/Standard/flag_2_1024.bmp' can not be loaded !
)",
     [](const fs::path& project) {
         // The file stays in place, so the flag is still found, but its content is no bitmap. The
         // temporary stream closes at the end of the statement, so the bytes are on disk before
         // the panel runs. The first two messages come from the row and the preview; after the
         // click the preview shows flag 3, and only the row fails once more.
         std::ofstream(project / "Standard/flag_2_1024.bmp", std::ios::trunc) << "BM broken";
     }},
};

// A class apart from QuickChoiceTest because its parameter type differs: the entries of kList own
// their script text.
class FlagListTest : public ::testing::TestWithParam<ListScenario> {};

// Scrolling and selecting are separate in these scripts. From Erste 4 a click on row 3 selects 4 +
// 3 - 1 = 6 and one on row 10 selects 13, while Up and Down move Erste alone and leave Auswahl,
// preview and frame as they were.
TEST_P(FlagListTest, PrintsWhatTheListHolds) {
    // A reference to the parameter GoogleTest holds for the whole test, so the pointers taken from
    // it below stay valid during the run.
    const ListScenario& s = GetParam();
    // Repacks the entry as the shared Scenario. The 0 and the empty text apply to the whole table:
    // even a damaged picture or a missing database must not make the panel's run fail, so such
    // trouble may show only in the printed messages and errors.
    expectScenario({s.name, s.script.c_str(), s.expected, 0, "", s.prepare});
}

// The prefix Scripts may appear twice in the file because the full suite name also contains the
// class name.
INSTANTIATE_TEST_SUITE_P(Scripts, FlagListTest, ::testing::ValuesIn(kList),
                         [](const auto& info) { return testName(info.param.name); });

// Stands outside the table because the lock has to be held by this process while the panel runs.
// It is a plain TEST without a parameter; GoogleTest runs it in the suite FlagListTest, apart from
// the table's Scripts/FlagListTest.
TEST(FlagListTest, ALockedLanguageDatabaseKeepsItsFlagAndTheListStaysUsable) {
    // Both runs below work on this one copy; the second could not show whether the first had
    // stored something if it got a new one.
    DemoProjectCopy demo;
    const fs::path database = demo.project() / "Program/Panvex.mdb";
    // Another program holds the write lock while the operator presses Ok.
    sqlite3* other = nullptr;
    // An assertion that ends the test, since without the second connection there is no lock and Ok
    // would simply store the flag.
    ASSERT_EQ(sqlite3_open(database.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first
    // write. Reading stays possible for others, so the panel can still load its languages and
    // fails only when Ok writes.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Started at 3, row 3 selects flag 3 + 3 - 1 = 5, and Up moves the first row from 3 to 4. Ok
    // then tries to store 5 for language 1 while the lock is held.
    const PanelResult result =
        demo.run(script("call FlagSelection.Start 3 1 true",
                        "click FlagSelection.Fahne(3)\n"
                        "click FlagSelection.Up\nclick FlagSelection.Ok\nerrors\n"
                        "print FlagSelection.Erste\n"));
    // The lock has to last until the first run is over and be gone before the second. Nothing was
    // written under it, so the rollback changes no data.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A store that fails is reported by the errors command and does not turn into a failed run.
    EXPECT_EQ(result.status, 0) << result.err;
    // Compared as a whole: exactly one error, and the first row still at 4 after Ok, where Up had
    // left it.
    EXPECT_EQ(result.out,
              "error = 3218 | Could not update; currently locked. | DAO.Recordset | "
              "###U:### ###B:false### ###F:0###DatenSchreiben | true\n"
              "FlagSelection.Erste = 4\n");
    // A new run reads the database afresh. Language 1 still has the demo's flag 1 and not the 5
    // that was selected.
    EXPECT_EQ(demo.run("create\nprint Component.LanguageCatalogue(1).Flag\n").out,
              "Component.LanguageCatalogue(1).Flag = 1\n");
}

}  // namespace
}  // namespace velkaro::testing
