// SPDX-License-Identifier: MIT
// Scenarios of the journal of changes: what the page applies and edits appears with its
// old and new value, and a journal that cannot be written is reported while the change
// still applies.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>

#include "panel_run.h"
#include "runtime/widgets/page_driver.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// The panel's identity kept in the run's state directory, so that rows print the same.
void panelNamed(const fs::path& project) {
    writeFile(project.parent_path() / "state/panel-id", "press-7\n");
}

void journalUnwritable(const fs::path& project) {
    panelNamed(project);
    // A directory stands where the database file belongs, so opening it fails even for root, whom
    // file permissions would not stop.
    fs::create_directories(project.parent_path() / "state/velkaro-journal.db");
}

// The display language English applied with OK.
const std::string kEnglishApplied = R"(click Flag
click Selection.Fahne(2)
click Fußzeile.Taste(10)
)";

// The rows of one OK, all in the same second. The last columns are kind, target, old and new
// value; the old one stays empty where none was recorded. Each line ends in a space after its last
// bar, which belongs to the expected text: an editor that strips trailing blanks breaks the test.
const std::string kEnglishJournal =
    R"(journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | variable | Ch-1.param_client<.sprache> | Integer 1031 | Integer 1033 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | variable | Ch-1.param_client<.sprachwiederholung> |  | Integer 0 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | variable | Ch-1.param_client<.sprachausgabe> |  | Boolean false | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] Language |  | 1033 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] HeaderLanguage |  | 1033 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] BackgroundOnOff |  | false | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] RepititionRateOfVoiceMessage |  | 0 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] VoiceMessageOnOff |  | false | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] FormatOfDate |  | 0 | 
)";

// `journal` prints the rows added since it last ran. Here the first call prints the row from
// showing the page, the second those of the OK, and the third nothing, as English is already
// applied.
const std::string kEnglishTwice =
    shown() + "journal\n" + kEnglishApplied + "journal\n" + kEnglishApplied + "journal\n";
// The machine is set to 3 before the edit, so the edit's row carries 3 in its fourth column where
// the earlier row has 0.
const std::string kHourEdited = shown() + R"(set Ch-1.intern<.aktuelle_maschine> 3
journal
click Fußzeile.Taste(4)
click Sollwert(8)
definition 4
definition-close
journal
)";
const std::string kEnglishUnjournaled =
    shown() + kEnglishApplied + "print var Ch-1.param_client<.sprache>\nerrors\n";
// Entering hour 7 at 10:00:01 moves the clock to 07:00:01. The rows of that OK, the clock's own
// included, bear the new time, so they sort before the row written at 10:00:00.
const std::string kClockSet = shown() + R"(journal
click Sollwert(8)
entry 7
entry-close
click Fußzeile.Taste(10)
journal
)";
const std::string kHourEditedQuietly =
    shown() + "click Fußzeile.Taste(4)\nclick Sollwert(8)\ndefinition 4\ndefinition-close\n";

// The scripts are passed as pointers into the strings above, which must therefore be defined
// before this table and outlive it. The first function of an entry prepares the files and gets the
// project directory; the second checks the result and gets its parent, the run's root.
const Scenario kScenarios[] = {
    {"an applied language appears with its old and new values, a second OK adds nothing",
     kEnglishTwice.c_str(),
     "journal = 2026-12-22 10:00:00 | press-7 | 5 | 0 | variable | Ch-1.intern<.ocxname> |  | "
     "String Velkaro | \n" +
         kEnglishJournal,
     0, "", panelNamed},
    {"a definition edit appears with its setting's Min, Max and Pass before and after",
     kHourEdited.c_str(),
     "journal = 2026-12-22 10:00:00 | press-7 | 5 | 0 | variable | Ch-1.intern<.ocxname> |  | "
     "String Velkaro | \n"
     "journal = 2026-12-22 10:00:01 | press-7 | 5 | 3 | definition | zeit_hh | "
     "Min 0, Max 23, Pass 2 | Min 0, Max 23, Pass 4 | \n",
     0, "", panelNamed},
    {"the clock set on the page leaves a row with the old and the new time", kClockSet.c_str(),
     "journal = 2026-12-22 10:00:00 | press-7 | 5 | 0 | variable | Ch-1.intern<.ocxname> |  | "
     "String Velkaro | \n"
     "journal = 2026-12-22 07:00:01 | press-7 | 5 | 0 | clock | date and time | "
     "2026-12-22 10:00:01 | 2026-12-22 07:00:01 | \n"
     "journal = 2026-12-22 07:00:01 | press-7 | 5 | 0 | variable | "
     "Ch-1.param_client<.sprachwiederholung> |  | Integer 0 | \n"
     "journal = 2026-12-22 07:00:01 | press-7 | 5 | 0 | variable | "
     "Ch-1.param_client<.sprachausgabe> |  | Boolean false | \n"
     "journal = 2026-12-22 07:00:01 | press-7 | 5 | 0 | ini | C:\\MorvekPresets.ini [Project] "
     "Language |  | 1031 | \n"
     "journal = 2026-12-22 07:00:01 | press-7 | 5 | 0 | ini | C:\\MorvekPresets.ini [Project] "
     "HeaderLanguage |  | 1033 | \n"
     "journal = 2026-12-22 07:00:01 | press-7 | 5 | 0 | ini | C:\\MorvekPresets.ini [Project] "
     "BackgroundOnOff |  | false | \n"
     "journal = 2026-12-22 07:00:01 | press-7 | 5 | 0 | ini | C:\\MorvekPresets.ini [Project] "
     "RepititionRateOfVoiceMessage |  | 0 | \n"
     "journal = 2026-12-22 07:00:01 | press-7 | 5 | 0 | ini | C:\\MorvekPresets.ini [Project] "
     "VoiceMessageOnOff |  | false | \n"
     "journal = 2026-12-22 07:00:01 | press-7 | 5 | 0 | ini | C:\\MorvekPresets.ini [Project] "
     "FormatOfDate |  | 0 | \n",
     0, "", panelNamed},
    {"a journal that cannot be written is reported once and the change still applies",
     kEnglishUnjournaled.c_str(),
     "var Ch-1.param_client<.sprache> = Integer 1033\n"
     "error = 75 | The journal 'ROOT/state/velkaro-journal.db' can not be written: unable to "
     "open database file | Velkaro.Journal | Journal | false\n",
     0, "", journalUnwritable,
     [](const fs::path& root) {
         EXPECT_NE(readFile(presetsFile(root)).find("Language=1033"), std::string::npos);
     }},
    {"the project's setting keeps the journal in the project", kHourEditedQuietly.c_str(), "", 0,
     "",
     [](const fs::path& project) {
         // The replacement repeats the line it finds, which inserts Journal=project directly after
         // it.
         editFile(project / "velkaro-project.ini",
                  {{"AccessProtection=true", "AccessProtection=true\nJournal=project"}});
     },
     [](const fs::path& root) {
         EXPECT_TRUE(fs::is_regular_file(root / "project/velkaro-journal.db"));
         EXPECT_FALSE(fs::exists(root / "state/velkaro-journal.db"));
     }},
};

// Three OKs of the page in this process, each applying the other display language: how long
// each took to return, and the rows the journal received. `reader` holds a read
// transaction on the journal from another process (the sqlite3 shell) during the OKs.
struct ThreeOks {
    std::vector<std::chrono::milliseconds> took;
    std::vector<std::string> rows;  // "kind | target | old | new"
};

ThreeOks threeOks(bool reader) {
    PageInProcess page;
    page.host.create();
    page.host.show();
    runtime::Journal& journal = page.environment.journal();
    // Rows from creating and showing the page must be stored before lastId() is read below, or
    // they would count among those of the OKs.
    journal.flush();
    QProcess shell;
    if (reader) {
        shell.start("sqlite3", {QString::fromStdString(journal.path())});
        EXPECT_TRUE(shell.waitForStarted());
        // BEGIN alone takes no read lock in SQLite; the SELECT starts the read transaction. Its
        // printed count, awaited next, proves that the transaction is open before the first OK.
        shell.write("BEGIN;\nSELECT count(*) FROM journal;\n");
        EXPECT_TRUE(shell.waitForReadyRead(10000)) << "the reader holds no transaction";
    }
    const std::int64_t before = journal.lastId();
    ThreeOks result;
    runtime::PageDriver& driver = page.host.driver();
    // The flags alternate because an OK that repeats the language in force would add no language
    // row.
    for (const char* flag : {"Selection.Fahne(2)", "Selection.Fahne(1)", "Selection.Fahne(2)"}) {
        driver.click("Flag");
        driver.click(flag);
        // The clock starts after the flag is chosen, so the time covers the OK and the commit of
        // its rows, not the clicks before it.
        const auto start = std::chrono::steady_clock::now();
        driver.clickFooterKey(10);
        QCoreApplication::processEvents();  // the end of the OK's turn: its rows committed
        result.took.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start));
    }
    if (reader) {
        // End of input makes the shell quit, which ends its transaction.
        shell.closeWriteChannel();
        EXPECT_TRUE(shell.waitForFinished(10000));
    }
    // Time and id are left out, since they may differ between the two runs whose rows are
    // compared.
    for (const runtime::JournalRow& row : journal.rows(before))
        result.rows.push_back(row.kind + " | " + row.target + " | " + row.before + " | " +
                              row.after);
    EXPECT_TRUE(page.environment.takeErrors().empty());
    return result;
}

TEST(JournalReader, AReaderHoldingATransactionNeitherDelaysAnOkNorLosesARow) {
    const ThreeOks alone = threeOks(false);
    const ThreeOks beside = threeOks(true);
    EXPECT_EQ(beside.rows, alone.rows);
    // Two empty lists would be equal too, so the undisturbed run must show at least one row for
    // each OK.
    EXPECT_GE(alone.rows.size(), 3u);
    for (std::size_t ok = 0; ok < alone.took.size(); ++ok) {
        SCOPED_TRACE(ok);
        // If the undisturbed OK took 40 ms, the one beside the reader may take 140. The margin
        // allows for scatter, while waiting for the reader to finish would exceed it.
        EXPECT_LE(beside.took[ok].count(), alone.took[ok].count() + 100);
    }
}

class JournalScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(JournalScenario, PrintsWhatItMust) {
    expectScenario(GetParam());
}

// GoogleTest accepts letters, digits and underscores in these names and needs them unique, so
// scenario names must still differ once testName has converted them.
INSTANTIATE_TEST_SUITE_P(Journal, JournalScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
