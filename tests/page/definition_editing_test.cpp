// SPDX-License-Identifier: MIT
// Engineering mode: footer key 4 at level 5 switches it, a press on a setting then opens
// the definition editor, and what the editor leaves is stored and takes effect at once.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>

#include "panel_run.h"
#include "runtime/widgets/controls/control_core.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// The rows of `sql` on the project's definition database, one line each, cells by "|".
std::string definitionRows(const fs::path& project, const std::string& sql) {
    // Gives an empty string when the database cannot be opened or the query fails, and also when
    // it finds no row. A test that expects nothing to be stored therefore asks for count(*), which
    // answers "0\n" and so proves that the table was read.
    sqlite3* db = nullptr;
    std::string rows;
    // Read-only, so that looking at a missing database does not create one.
    if (sqlite3_open_v2((project / "Velkaro/Velkaro.mdb").c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int n, char** cells, char**) {
                // SQLite takes a plain function here, so the lambda captures nothing and gets
                // `rows` through the void pointer.
                auto& text = *static_cast<std::string*>(out);
                // The bar goes before each cell but the first, and NULL becomes an empty cell. An
                // hour row with Min 0.0, Max 20.0 and Pass 2 comes out as "0.0|20.0|2" and a line
                // end.
                for (int i = 0; i < n; ++i)
                    text += (i ? "|" : "") + std::string(cells[i] ? cells[i] : "");
                text += '\n';
                // Any other value would make sqlite3_exec stop after this row.
                return 0;
            },
            &rows, nullptr);
    }
    // Also needed after a failed open, which usually still hands out a handle; closing a null one
    // does nothing.
    sqlite3_close(db);
    return rows;
}

// The line-display group needs a level above the highest, so that its switch is locked.
void lineGroupAboveEveryLevel(const fs::path& project) {
    // Levels end at 5, so 6 locks the group for everyone. The scenarios meet it as Schalter(11),
    // whose editor then opens with Pass = 6, and it has to be in the database before the page
    // reads its definitions.
    changeDefinitions(
        project, "UPDATE PRESET_DEFS SET Pass = 6 WHERE var_name = 'kopf' AND machine_type = 0");
}

// Each engineering scenario begins on an idle page at level 5 with key 4 pressed.
const Scenario kScenarios[] = {
    {"key 4 at level 5 switches engineering mode on and off with its colour",
     R"(create
show
click Fußzeile.Taste(4)
print Velkaro.EngineeringModus
print Velkaro.TastenFarbe(4)
print Fußzeile.TasteFarbe(4)
click Fußzeile.Taste(4)
print Velkaro.EngineeringModus
print Velkaro.TastenFarbe(4)
print Fußzeile.TasteFarbe(4)
)",
     R"(Velkaro.EngineeringModus = true
Velkaro.TastenFarbe(4) = 0,255,0
Fußzeile.TasteFarbe(4) = 0,255,0
Velkaro.EngineeringModus = false
Velkaro.TastenFarbe(4) = 192,192,192
Fußzeile.TasteFarbe(4) = 192,192,192
)"},
    {"key 4 at a level other than 5 changes nothing",
     R"(set Ch-1.intern<.passwort> 4
create
show
click Fußzeile.Taste(4)
print Velkaro.EngineeringModus
print Fußzeile.TasteFarbe(4)
click Sollwert(8)
print IniEingabe.Aktiv
)",
     R"(Velkaro.EngineeringModus = false
Fußzeile.TasteFarbe(4) = 192,192,192
IniEingabe.Aktiv = false
)"},
    {"outside engineering mode a press on a switch opens no editor",
     R"(create
show
click Schalter(11)
print IniEingabe.Aktiv
)",
     "IniEingabe.Aktiv = false\n"},
    {"a time input opens its definition without limits, beside the entry mask's place",
     R"(create
show
click Fußzeile.Taste(4)
click Sollwert(8)
print IniEingabe.Aktiv
print IniEingabe.Visible
print IniEingabe.Ziel
print IniEingabe.MitGrenzen
print IniEingabe.AbsMin
print IniEingabe.AbsMax
print IniEingabe.Min
print IniEingabe.Max
print IniEingabe.Pass
print IniEingabe.Parameter1
print IniEingabe.Parameter2
print IniEingabe.Left
print Velkaro.DefinitionIndex
print Sollwert(5).Enabled
print Sollwert(8).Enabled
print FormatDatum.Enabled
print Schalter(11).Freigabe
print Fußzeile.TasteFreigabe(4)
print Fußzeile.TasteFreigabe(11)
)",
     R"(IniEingabe.Aktiv = true
IniEingabe.Visible = true
IniEingabe.Ziel = Sollwert(8)
IniEingabe.MitGrenzen = false
IniEingabe.AbsMin = 0
IniEingabe.AbsMax = 23
IniEingabe.Min = 0
IniEingabe.Max = 23
IniEingabe.Pass = 2
IniEingabe.Parameter1 = param_i1
IniEingabe.Parameter2 = param_i2
IniEingabe.Left = 8040
Velkaro.DefinitionIndex = 8
Sollwert(5).Enabled = false
Sollwert(8).Enabled = false
FormatDatum.Enabled = true
Schalter(11).Freigabe = true
Fußzeile.TasteFreigabe(4) = false
Fußzeile.TasteFreigabe(11) = false
)"},
    {"the date and the switches never offer their limits", R"(create
show
click Fußzeile.Taste(4)
click Sollwert(5)
print IniEingabe.MitGrenzen
definition 2 3 4
)",
     "IniEingabe.MitGrenzen = false\n", 2, "script:6: the definition editor offers no limits"},
    {"a switch opens its definition, and the editor takes a level of 0 to 5 only",
     R"(create
show
click Fußzeile.Taste(4)
click Schalter(12)
print IniEingabe.Ziel
print IniEingabe.MitGrenzen
print IniEingabe.Pass
definition 1
print IniEingabe.Hinweis
definition-close
print IniEingabe.Aktiv
print Velkaro.ItemDefs(12).Pass
print Component.PresetDefTable(12).Pass
print Velkaro.EngineeringModus
print Fußzeile.TasteFreigabe(4)
print Fußzeile.TasteFarbe(4)
errors
)",
     R"(IniEingabe.Ziel = Schalter(12)
IniEingabe.MitGrenzen = false
IniEingabe.Pass = 3
IniEingabe.Hinweis = 
IniEingabe.Aktiv = false
Velkaro.ItemDefs(12).Pass = 1
Component.PresetDefTable(12).Pass = 1
Velkaro.EngineeringModus = true
Fußzeile.TasteFreigabe(4) = true
Fußzeile.TasteFarbe(4) = 0,255,0
)"},
    // The editor names the setting as the page does, also where Pseudo stands for it.
    {"the editor names the hour, the date format and the language by their captions",
     R"(create
show
click Fußzeile.Taste(4)
click Sollwert(8)
print IniEingabe.Titel
definition-cancel
click FormatDatum
print IniEingabe.Titel
definition-cancel
click Flag
print IniEingabe.Titel
)",
     R"(IniEingabe.Titel = Definition von Stunde
IniEingabe.Titel = Definition von Datumsformat
IniEingabe.Titel = Definition von Sprache
)"},
    // No operator can choose a level the editor has no key for: a script that does is wrong.
    {"a level outside 0 to 5 is an error of its line",
     R"(create
show
click Fußzeile.Taste(4)
click Schalter(12)
definition 6
print IniEingabe.Pass
)",
     "", 2,
     "script:5: the definition editor refuses access level 6: Die Zugriffsstufe muss 0 bis 5 sein"},
    {"a new level releases a locked switch at once, and every highlight is silver again",
     R"(create
show
click Fußzeile.Taste(4)
print Schalter(11).Freigabe
click Schalter(11)
print IniEingabe.Pass
definition 4
definition-close
print Schalter(11).Freigabe
print FormatDatum.BackColor
print SprachAuswahl.BackColor
print Flag.BackColor
)",
     R"(Schalter(11).Freigabe = false
IniEingabe.Pass = 6
Schalter(11).Freigabe = true
FormatDatum.BackColor = 192,192,192
SprachAuswahl.BackColor = 192,192,192
Flag.BackColor = 192,192,192
)",
     0, "", lineGroupAboveEveryLevel},
    {"cancel puts back the level the editor was opened with", R"(create
show
click Fußzeile.Taste(4)
click Schalter(11)
definition 0
definition-cancel
print IniEingabe.Aktiv
print Velkaro.ItemDefs(11).Pass
print Schalter(11).Freigabe
)",
     R"(IniEingabe.Aktiv = false
Velkaro.ItemDefs(11).Pass = 6
Schalter(11).Freigabe = false
)",
     0, "", lineGroupAboveEveryLevel},
    {"while the editor is open no other setting opens and key 4 does nothing",
     R"(create
show
click Fußzeile.Taste(4)
click Sollwert(8)
click Schalter(12)
print IniEingabe.Ziel
call Velkaro.FußzeileFreigabe true
click Fußzeile.Taste(4)
print Velkaro.EngineeringModus
)",
     R"(IniEingabe.Ziel = Sollwert(8)
Velkaro.EngineeringModus = true
)"},
    {"key 4 while OK and ESC are armed changes nothing, even on a released footer",
     R"(create
show
click Schalter(12)
print Fußzeile.TasteFreigabe(10)
print Fußzeile.TasteFreigabe(4)
click Fußzeile.Taste(4)
call Velkaro.FußzeileFreigabe true
click Fußzeile.Taste(4)
print Velkaro.EngineeringModus
print Velkaro.EingabeOffen
)",
     R"(Fußzeile.TasteFreigabe(10) = true
Fußzeile.TasteFreigabe(4) = false
Velkaro.EngineeringModus = false
Velkaro.EingabeOffen = true
)"},
    {"in engineering mode a press edits the definition and never the value",
     R"(create
show
click Fußzeile.Taste(4)
click Schalter(12)
print Schalter(12).Zustand
print Velkaro.Geaendert
definition-cancel
click Sollwert(8)
print Eingabemaske.Aktiv
print IniEingabe.Aktiv
)",
     R"(Schalter(12).Zustand = true
Velkaro.Geaendert = false
Eingabemaske.Aktiv = false
IniEingabe.Aktiv = true
)"},
    {"the date format opens its definition on the placeholder, without limits, highlighted",
     R"(create
show
click Fußzeile.Taste(4)
click FormatDatum
print IniEingabe.Ziel
print IniEingabe.MitGrenzen
print FormatDatum.BackColor
print Velkaro.DefinitionIndex
definition 3
definition-close
print Velkaro.DatumFormat
print Velkaro.ItemDefs(4).Pass
print FormatDatum.BackColor
print Velkaro.Geaendert
)",
     R"(IniEingabe.Ziel = Pseudo
IniEingabe.MitGrenzen = false
FormatDatum.BackColor = 0,255,0
Velkaro.DefinitionIndex = 4
Velkaro.DatumFormat = 0
Velkaro.ItemDefs(4).Pass = 3
FormatDatum.BackColor = 192,192,192
Velkaro.Geaendert = false
)"},
    {"with protection off the mode switches on but every press on a setting is refused",
     R"(protection off
create
show
click Fußzeile.Taste(4)
print Velkaro.EngineeringModus
click Sollwert(8)
click Schalter(12)
print IniEingabe.Aktiv
messages
)",
     R"(Velkaro.EngineeringModus = true
IniEingabe.Aktiv = false
message = Der Zugriffsschutz ist ausgeschaltet. Die Definitionen können nicht geändert werden.
message = Der Zugriffsschutz ist ausgeschaltet. Die Definitionen können nicht geändert werden.
)"},
    {"the refusal speaks the current language",
     R"(protection off
set Ch-1.param_client<.sprache> 1033
create
show
click Fußzeile.Taste(4)
click Sollwert(8)
messages
)",
     "message = Access protection is switched off. Definitions cannot be changed.\n"},
};

// Adds nothing of its own: expectScenario runs the script and compares what it gives with the row.
class DefinitionEditingTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(DefinitionEditingTest, PrintsWhatThePageShows) {
    expectScenario(GetParam());
}

// The captions must stay distinct after testName, because each becomes the name of a test.
INSTANTIATE_TEST_SUITE_P(Scenarios, DefinitionEditingTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

// The page in this process with engineering mode on, for what a script cannot arrange:
// an editor that hands back limits, and a database that changes under the page.
class WriteBackTest : public ::testing::Test {
  protected:
    // The page must exist before it is shown, and be shown before its footer can be pressed. Every
    // test below starts from here, with engineering mode on, so a click on a setting opens the
    // editor instead of changing the value.
    void SetUp() override {
        run_.host.create();
        run_.host.show();
        site().clickFooterKey(4);
    }

    runtime::PageDriver& site() { return run_.host.driver(); }
    Velkaro& page() { return run_.host.page(); }
    fs::path project() const { return run_.demo.project(); }

    // Opens the editor on `control` and closes it with OK after `edit` set its values, as
    // the editor does when the engineer has finished.
    void editDefinition(const std::string& control,
                        const std::function<void(host::DefinitionInput&)>& edit) {
        // A failed ASSERT leaves only this helper, and the calling test goes on with its own
        // checks. It stops the helper before a null editor is used.
        ASSERT_TRUE(site().click(control));
        host::DefinitionInput* editor = site().openDefinitionInput();
        ASSERT_NE(editor, nullptr);
        // The values are set on the open editor and have no effect on the page until the close
        // below hands them back.
        edit(*editor);
        site().closeDefinitionInput(*editor);
        // The editor is still read after it was closed, so closing it must not destroy it.
        ASSERT_FALSE(editor->aktiv());
    }

    std::vector<runtime::ErrorRecord> errors() { return run_.environment.takeErrors(); }

    // GoogleTest builds a new fixture for each test, so each one has its own project copy, error
    // list and page, and may damage the database without touching the others.
    PageInProcess run_;
};

// Sorted by rowid, so that with two rows for the hour the older one is printed first. The limits
// are stored as floating-point numbers, which is why the expected text has 20.0 where the input
// shows 20.
constexpr const char* kHourRows =
    "SELECT Min, Max, Pass FROM PRESET_DEFS WHERE var_name = 'zeit_hh' AND machine_type = 0 "
    "ORDER BY rowid";

TEST_F(WriteBackTest, ANewUpperLimitTakesEffectAtOnceAndIsStored) {
    // Only Max is set; Min and Pass must come back as they were, which the stored row 0.0|20.0|2
    // shows.
    editDefinition("Sollwert(8)", [](host::DefinitionInput& editor) { editor.setMax(20); });
    // The new limit has to arrive in three places: the page's definition as a number, the input as
    // text, and the database row.
    EXPECT_EQ(page().ItemDefs[8].Max, 20);
    EXPECT_EQ(page().Sollwert[8]->upperLimit(), "20");
    EXPECT_EQ(definitionRows(project(), kHourRows), "0.0|20.0|2\n");
    EXPECT_TRUE(errors().empty());

    // A showing loads the definitions again, so 20 can survive it only if it was stored.
    run_.host.hide();
    run_.host.show();
    EXPECT_EQ(page().Sollwert[8]->upperLimit(), "20");
    // The page is ended before the panel is started on the same project. That second process
    // shares no memory with this one and can know the 20 only from the database.
    run_.host.terminate();
    EXPECT_EQ(run_.demo.run("create\nshow\nprint Sollwert(8).Max\n").out, "Sollwert(8).Max = 20\n");
}

TEST_F(WriteBackTest, OnlyTheRowsOfTheTableAreWrittenAndAnItemWithoutOneStillGetsItsLimits) {
    // Loaded on the next showing: a second row of the hour, and no row of the minute.
    changeDefinitions(
        project(),
        "INSERT INTO PRESET_DEFS SELECT * FROM PRESET_DEFS WHERE var_name = 'zeit_hh' "
        "AND machine_type = 0; UPDATE PRESET_DEFS SET Pass = 4 WHERE rowid = "
        "(SELECT max(rowid) FROM PRESET_DEFS); DELETE FROM PRESET_DEFS WHERE "
        "var_name = 'zeit_mm'");
    // The statements above copy the hour's row and then change the row with the highest rowid,
    // which is the copy. The hour now has Pass 2 in its first row and 4 in its second, and the
    // page learns this by being shown again.
    run_.host.show();
    EXPECT_EQ(page().ItemDefs[8].Pass, 4);  // the last of the two rows
    editDefinition("Sollwert(8)", [](host::DefinitionInput& editor) { editor.setPass(1); });
    // Of the two rows the first keeps its 2 and the second goes from 4 to 1: the edit lands in the
    // row the page had taken its definition from.
    EXPECT_EQ(definitionRows(project(), kHourRows), "0.0|23.0|2\n0.0|23.0|1\n");
    // The minute, without a row, still takes the limits of its edited definition.
    editDefinition("Sollwert(9)", [](host::DefinitionInput& editor) { editor.setMax(30); });
    // Still no row for the minute: writing back changes rows that exist and adds none.
    EXPECT_EQ(
        definitionRows(project(), "SELECT count(*) FROM PRESET_DEFS WHERE var_name = 'zeit_mm'"),
        "0\n");
    // Both limits are checked, because the input must take the whole definition, the untouched
    // lower one as well as the new 30, even though nothing could be stored.
    EXPECT_EQ(page().Sollwert[9]->lowerLimit(), "0");
    EXPECT_EQ(page().Sollwert[9]->upperLimit(), "30");
    EXPECT_TRUE(errors().empty());
}

TEST_F(WriteBackTest, AnEmptyTableWritesNothing) {
    // The table itself stays and only its rows go, so an edit finds nothing to write to; that is
    // no error, as the empty list at the end shows.
    changeDefinitions(project(), "DELETE FROM PRESET_DEFS");
    run_.host.show();
    editDefinition("Sollwert(8)", [](host::DefinitionInput& editor) { editor.setPass(3); });
    // The edit holds in the running page although no row carries it.
    EXPECT_EQ(page().ItemDefs[8].Pass, 3);
    EXPECT_EQ(definitionRows(project(), "SELECT count(*) FROM PRESET_DEFS"), "0\n");
    EXPECT_TRUE(errors().empty());
}

TEST_F(WriteBackTest, ADatabaseLockedByAnotherWriterIsReportedAndNoRowIsWritten) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((project() / "Velkaro/Velkaro.mdb").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without a write having been made. Others can still
    // read, so the editor opens as usual and only the storing fails.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Two values are changed, so that the check of the stored row would also show a write of just
    // one of them.
    editDefinition("Sollwert(8)", [](host::DefinitionInput& editor) {
        editor.setMax(20);
        editor.setPass(3);
    });
    // The lock is given up before the rows are read back. This connection wrote nothing, so
    // whatever the rows show comes from the page.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const std::vector<runtime::ErrorRecord> reports = errors();
    // ASSERT, because front() on an empty list is undefined. How many reports come is left open;
    // the first must carry 3218.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().number, 3218);
    EXPECT_EQ(definitionRows(project(), kHourRows), "0.0|23.0|2\n");
    // The next showing brings back what is stored.
    run_.host.show();
    // Back from the edited 20 and 3 to the stored 23 and 2: an edit that could not be stored lasts
    // no longer than the next showing.
    EXPECT_EQ(page().Sollwert[8]->upperLimit(), "23");
    EXPECT_EQ(page().ItemDefs[8].Pass, 2);
}

TEST_F(WriteBackTest, ADatabaseRemovedWhileThePageRunsIsReported) {
    // Removed after the page has loaded its definitions, so the editor still opens from memory and
    // the loss shows only when the edit is stored.
    fs::remove(project() / "Velkaro/Velkaro.mdb");
    editDefinition("Sollwert(8)", [](host::DefinitionInput& editor) { editor.setMax(20); });
    const std::vector<runtime::ErrorRecord> reports = errors();
    // Exactly one report for the whole edit, with the number that a missing language database
    // gives too.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().number, 3024);
    // SQLite creates a missing file when it is opened with its default flags. An empty database
    // left here would hide the loss from the next start, so the path must stay free.
    EXPECT_FALSE(fs::exists(project() / "Velkaro/Velkaro.mdb"));
}

TEST_F(WriteBackTest, TheOpenEditorTakesTheFocusBackUntilItCloses) {
    QWidget& window = run_.host.site().widget();
    window.show();
    // Qt gives the focus only to a widget in the active window, so without this focusWidget()
    // would not answer for the editor.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(site().click("Sollwert(8)"));
    host::DefinitionInput* editor = site().openDefinitionInput();
    ASSERT_NE(editor, nullptr);
    // The editor is a control and not itself a widget; focus is compared on the view that its core
    // holds.
    QWidget* editorView = runtime::coreOf(editor)->view();
    ASSERT_EQ(QApplication::focusWidget(), editorView);

    // A child of the window and yet on the stack: it is destroyed at the end of the test, before
    // the page in run_, and takes itself off its parent, so the window does not delete it again.
    QLineEdit elsewhere(&window);
    elsewhere.show();
    // The focus is asked for elsewhere and must be back on the editor by the next line, with no
    // event loop run by the test in between.
    elsewhere.setFocus();
    EXPECT_EQ(QApplication::focusWidget(), editorView);

    site().closeDefinitionInput(*editor);
    // The same request as before, now with the editor closed: the focus has to stay where it was
    // put, or no other input could be used after an edit.
    elsewhere.setFocus();
    EXPECT_EQ(QApplication::focusWidget(), &elsewhere);
}

}  // namespace
}  // namespace velkaro::testing
