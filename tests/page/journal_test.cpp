// SPDX-License-Identifier: MIT
// Scenarios of the journal of changes: what the page applies and edits appears with its
// old and new value, and a journal that cannot be written is reported while the change
// still applies.

#include <gtest/gtest.h>

#include <filesystem>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// The panel's identity kept in the run's state directory, so that rows print the same.
void panelNamed(const fs::path& project) {
    writeFile(project.parent_path() / "state/panel-id", "press-7\n");
}

void journalUnwritable(const fs::path& project) {
    panelNamed(project);
    fs::create_directories(project.parent_path() / "state/velkaro-journal.db");
}

// The display language English applied with OK.
const std::string kEnglishApplied = R"(click Flag
click Selection.Fahne(2)
click Fußzeile.Taste(10)
)";

const std::string kEnglishJournal =
    R"(journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | variable | Ch-1.param_client<.sprache> | Integer 1031 | Integer 1033 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | variable | Ch-1.param_client<.arabisch> | Boolean false | Integer 0 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | variable | Ch-1.param_client<.sprachwiederholung> |  | Integer 0 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | variable | Ch-1.param_client<.sprachausgabe> |  | Boolean false | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] Language |  | 1033 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] HeaderLanguage |  | 1033 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] BackgroundOnOff |  | false | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] RepititionRateOfVoiceMessage |  | 0 | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] VoiceMessageOnOff |  | false | 
journal = 2026-12-22 10:00:01 | press-7 | 5 | 0 | ini | C:\MorvekPresets.ini [Project] FormatOfDate |  | 0 | 
)";

const std::string kEnglishTwice =
    shown() + "journal\n" + kEnglishApplied + "journal\n" + kEnglishApplied + "journal\n";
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
const std::string kHourEditedQuietly =
    shown() + "click Fußzeile.Taste(4)\nclick Sollwert(8)\ndefinition 4\ndefinition-close\n";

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
         editFile(project / "velkaro-project.ini",
                  {{"AccessProtection=true", "AccessProtection=true\nJournal=project"}});
     },
     [](const fs::path& root) {
         EXPECT_TRUE(fs::is_regular_file(root / "project/velkaro-journal.db"));
         EXPECT_FALSE(fs::exists(root / "state/velkaro-journal.db"));
     }},
};

class JournalScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(JournalScenario, PrintsWhatItMust) {
    expectScenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Journal, JournalScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
