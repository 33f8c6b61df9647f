// SPDX-License-Identifier: MIT
// The journal of changes over real SQLite files: what the observers record of variables,
// ini files and database rows, and how a journal that cannot be written is reported.

#include "runtime/journal/journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "helpers.h"
#include "runtime/core/file_system.h"
#include "runtime/core/simulated_clock.h"
#include "runtime/core/sqlite_database.h"
#include "runtime/core/variable_store.h"
#include "runtime/journal/journaled_databases.h"
#include "runtime/journal/journaled_definitions.h"
#include "runtime/journal/journaled_files.h"
#include "runtime/journal/journaled_variables.h"

namespace velkaro::runtime {
namespace {

using testing::TempDir;

// The observers wrap a variable store, a file system, a database service or the definition writes,
// and turn each change that passes through them into a row of one journal. The journal adds the
// time, panel, level and machine, holds the rows until it can write them to its SQLite file, and
// hands a failure to a callback. The fixture supplies the real stores and collects those failures
// in reports. Tests make changes through an observer, or record rows directly, and compare the
// result of recorded(); other tests cover the ini comparison, settings, CSV export and panel
// identity on their own.
struct JournalFixture : ::testing::Test {
    TempDir dir;
    PosixFileSystem disk;
    SimulatedClock clock{[] { return std::int64_t{0}; }, disk, "", std::cerr};
    VariableStore variables;
    std::vector<Failure> reports;
    // Declared last, so that the clock, the variables and the reports its callback fills are built
    // before it and outlive it.
    Journal journal{(dir.path() / "journal.db").string(), "panel-a", clock, variables,
                    [this](const Failure& f) { reports.push_back(f); }};

    // The two values go straight into the store and not through an observer, so they leave no
    // rows. They are where a row's level "5" and machine "2" come from.
    void SetUp() override {
        clock.set({2026, 12, 22, 10, 0, 0});
        variables.write("Ch-1.intern<.passwort>", Variant(std::int16_t{5}));
        variables.write("Ch-1.intern<.aktuelle_maschine>", Variant(std::int16_t{2}));
    }

    // Each row as "kind | target | before | after | source".
    std::vector<std::string> recorded() {
        std::vector<std::string> lines;
        // Rows recorded but not yet flushed are included, so a test can compare without calling
        // flush() first.
        for (const JournalRow& row : journal.rows())
            lines.push_back(row.kind + " | " + row.target + " | " + row.before + " | " + row.after +
                            " | " + row.source);
        return lines;
    }
};

TEST_F(JournalFixture, AVariableWriteIsRecordedWithWhenWhoAndWhere) {
    // Only writes made through this wrapper are journaled; the store beneath it still receives the
    // values.
    JournaledVariables page(variables, journal);
    page.write("Ch-1.param_client<.sprache>", Variant(std::int16_t{1033}));
    page.write("Ch-1.param_client<.sprache>", Variant(std::int16_t{1033}));  // no change
    // Both the type and the number differ from the stored Integer 1033, and the row names the type
    // on each side. Three writes thus give two rows, the first with an empty old value because the
    // variable did not exist.
    page.write("Ch-1.param_client<.sprache>", Variant(std::int32_t{1031}));
    const auto rows = journal.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].time, "2026-12-22 10:00:00");
    EXPECT_EQ(rows[0].panel, "panel-a");
    EXPECT_EQ(rows[0].level, "5");
    EXPECT_EQ(rows[0].machine, "2");
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{
                  "variable | Ch-1.param_client<.sprache> |  | Integer 1033 | ",
                  "variable | Ch-1.param_client<.sprache> | Integer 1033 | Long 1031 | "}));
    EXPECT_TRUE(reports.empty());
}

// What the access control records: who, what and the level; the row has no place for more.
TEST_F(JournalFixture, LoginsLogoutsAndRefusalsAreRowsOfTheirUserAndLevel) {
    // An access row reuses the columns of a change: the user is the target, the action stands as
    // the old value and the level as the new one.
    journal.record({accessChange(Access::Login, "anna", 3), accessChange(Access::Logout, "anna", 3),
                    accessChange(Access::Refused, "bert", 5)});
    EXPECT_EQ(recorded(), (std::vector<std::string>{"access | anna | login | 3 | ",
                                                    "access | anna | logout | 3 | ",
                                                    "access | bert | refused | 5 | "}));
}

TEST(IniChanges, EntriesAddedChangedAndRemovedInTheirOrder) {
    // Sections and keys match without regard to case, and spaces around the equals sign do not
    // count, so Same is unchanged. Of the two Language entries the first one, 1031, is the old
    // value. New has an empty value and is still an addition.
    const auto changes = iniChanges("C:\\P.ini",
                                    "; comment\r\n[Project]\r\nLanguage=1031\r\nGone=1\r\n"
                                    "Same=x\r\nlanguage=9\r\n",
                                    "[project]\nSame = x\nLANGUAGE=1033\n[Other]\nNew=\n");
    std::vector<std::string> lines;
    for (const Change& c : changes) lines.push_back(c.target + " | " + c.before + " | " + c.after);
    // Changed and added entries come first, in the order and spelling of the new text; removed
    // ones follow in the spelling of the old text, hence [project] in the first line and [Project]
    // in the last.
    EXPECT_EQ(lines, (std::vector<std::string>{"C:\\P.ini [project] LANGUAGE | 1031 | 1033",
                                               "C:\\P.ini [Other] New |  | ",
                                               "C:\\P.ini [Project] Gone | 1 | "}));
}

TEST_F(JournalFixture, AFileReplacementThatFailsRecordsNothing) {
    // The function gives the name a file has in the journal; here it is F.ini for any path, so the
    // temporary directory does not show in the row.
    JournaledFiles files(disk, journal, [](const std::string&) { return std::string("F.ini"); });
    const std::string file = dir.write("F.ini", "[S]\r\nK=1\r\n");
    files.replaceFile(file, "[S]\r\nK=2\r\n");
    // The directory does not exist, so the write fails and the exception reaches the caller. A row
    // for K=3 would claim a change that never reached the disk.
    EXPECT_THROW(files.replaceFile((dir.path() / "missing/F.ini").string(), "[S]\r\nK=3\r\n"),
                 Failure);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"ini | F.ini [S] K | 1 | 2 | "}));
}

// A table of two rows, edited through the journaled database service.
TEST_F(JournalFixture, RowEditsAreRecordedAtTheCommitAndForgottenAtARollback) {
    const std::string path = testing::sqliteDatabase(
        dir, "Panvex.mdb",
        "CREATE TABLE TLanguages (Language INTEGER, Flag INTEGER, Picture BLOB);"
        "INSERT INTO TLanguages VALUES (1031, 3, x'00');"
        "INSERT INTO TLanguages VALUES (1033, 4, x'00');");
    SqliteDatabases sqlite;
    JournaledDatabases databases(sqlite, journal);
    // Updates both rows in one transaction, but only language 1031 gets the new flag. The other is
    // written back with the 4 it already holds, which must not become a row.
    auto edit = [&](std::int16_t flag, bool commit) {
        auto db = databases.open(path);
        auto rows = db->openRecordset("SELECT TLanguages.* FROM TLanguages");
        db->beginTrans();
        for (; !rows->eof(); rows->moveNext()) {
            rows->edit();
            rows->setField(
                "flag",
                Variant(rows->field("Language").toInteger() == 1031 ? flag : std::int16_t{4}));
            rows->update();
        }
        if (commit) {
            db->commitTrans();
        } else {
            db->rollback();
        }
    };
    // The rollback leaves the flag at 3, which is why the committed edit below records 3 to 7.
    edit(7, false);
    EXPECT_TRUE(recorded().empty());
    edit(7, true);
    edit(7, true);  // nothing changes
    // The field appears as it was named in setField, "flag", although the column is called Flag.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"row | TLanguages 1 | flag 3 | flag 7 | "}));
}

// The page's write-back as the host hears of it: the rows of one write-back together, an
// unchanged one not at all, a received one attributed to the panel it came from.
TEST_F(JournalFixture, DefinitionWritesAreRecordedWithTheirChangedFields) {
    DefinitionWrites writes;
    JournaledDefinitions journaled(writes, journal);
    // The values go by position: minimum, maximum and pass are the second to fourth, and the
    // absolute maximum is the last. Its default of 23 keeps it equal on both sides unless a test
    // names another.
    auto fields = [](double min, double max, std::int16_t pass, double absMax = 23) {
        return host::DefinitionFields{
            Variant(std::int16_t{0}), Variant(min), Variant(max), Variant(pass), Variant(0.0),
            Variant(absMax)};
    };
    auto written = [&](host::DefinitionFields before, host::DefinitionFields after) {
        return host::DefinitionWrite{Variant(std::int16_t{0}), Variant(std::string("zeit_hh")),
                                     before, after};
    };
    // Three writes in one call give two rows, since the middle one has the same values before and
    // after. A row lists Min, Max and Pass even where only one of them changed, as in the third
    // write, where only Min goes from 0 to 1.
    writes.definitionsWritten({written(fields(0, 23, 2), fields(0, 20, 4)),
                               written(fields(0, 23, 2), fields(0, 23, 2)),
                               written(fields(0, 23, 2), fields(1, 23, 2))});
    {
        // While this object lives, rows carry panel-b as their source; outside the block the
        // source is empty again. This write also moves the absolute maximum from 23 to 30, and
        // only then does AbsMax appear in the row.
        Journal::Attribution received(journal, "panel-b");
        writes.definitionsWritten({written(fields(0, 20, 4), fields(0, 23, 2, 30))});
    }
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{
                  "definition | zeit_hh | Min 0, Max 23, Pass 2 | Min 0, Max 20, Pass 4 | ",
                  "definition | zeit_hh | Min 0, Max 23, Pass 2 | Min 1, Max 23, Pass 2 | ",
                  "definition | zeit_hh | Min 0, Max 20, Pass 4, AbsMax 23 | "
                  "Min 0, Max 23, Pass 2, AbsMax 30 | panel-b"}));
}

// The rows of a journal that cannot be written wait and are written once it can be.
TEST_F(JournalFixture, AJournalThatCannotBeWrittenIsReportedOnceAndItsRowsKeptUntilItWorks) {
    const auto place = dir.path() / "journal.db";
    // A directory at the journal's path keeps SQLite from opening a file there. It can be made
    // only because the journal has not created its file yet.
    std::filesystem::create_directory(place);
    journal.record({"variable", "a", "", "1"});
    journal.flush();
    journal.record({"variable", "b", "", "2"});
    journal.flush();
    // Both flushes failed for the same reason, and only the first one was told.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 75);
    EXPECT_EQ(reports[0].source, "Velkaro.Journal");
    EXPECT_NE(reports[0].description.find(place.string()), std::string::npos);
    // With the way clear, the waiting rows a and b go in ahead of c, so the order of recording is
    // kept.
    std::filesystem::remove(place);
    journal.record({"variable", "c", "", "3"});
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"variable | a |  | 1 | ", "variable | b |  | 2 | ",
                                        "variable | c |  | 3 | "}));
    EXPECT_EQ(reports.size(), 1u);
}

// The oldest rows beyond KeepRows, and those older than KeepDays, move to the archive of
// the day, a journal of the same table; the journal keeps the rest.
TEST_F(JournalFixture, RowsBeyondTheLimitsAreMovedToTheArchiveOfTheDay) {
    // Reduces a row to its year and target, such as "2025 a", which is enough to tell which rows
    // moved.
    auto targets = [](const std::vector<JournalRow>& rows) {
        std::vector<std::string> names;
        for (const JournalRow& row : rows)
            names.push_back(row.time.substr(0, 4) + " " + row.target);
        return names;
    };
    // The limits are days, then rows. Six rows are recorded: a and b on 2025-06-01, c to f on
    // 2026-12-22, 569 days later. With three rows allowed, c has to go as well although it is new.
    // With a hundred allowed only age counts, so just a and b pass the 365 days.
    const struct {
        const char* name;  // of the journal's file
        JournalLimits limits;
        std::vector<std::string> kept, archived;
    } cases[] = {
        {"counted", {365, 3}, {"2026 d", "2026 e", "2026 f"}, {"2025 a", "2025 b", "2026 c"}},
        {"dated", {365, 100}, {"2026 c", "2026 d", "2026 e", "2026 f"}, {"2025 a", "2025 b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path() / (std::string(c.name) + ".db")).string();
        {
            // This journal is closed before the next one opens the same file, so the older rows
            // are on disk by then. The clock is set before recording, because a row takes its time
            // from it.
            Journal limited(path, "panel-a", clock, variables, nullptr, c.limits);
            clock.set({2025, 6, 1, 8, 0, 0});
            limited.record({{"variable", "a", "", "1"}, {"variable", "b", "", "1"}});
            limited.flush();
        }
        {
            Journal limited(path, "panel-a", clock, variables, nullptr, c.limits);
            // The clock still read 2025-06-01 when this journal was opened, and a and b were not
            // old then. Their age has to be judged after this step.
            clock.set({2026, 12, 22, 10, 0, 0});
            limited.record({{"variable", "c", "", "1"},
                            {"variable", "d", "", "1"},
                            {"variable", "e", "", "1"},
                            {"variable", "f", "", "1"}});
            EXPECT_EQ(targets(limited.rows()), c.kept);
        }
        // The archive lies beside the journal and is named after it and the clock's day, as in
        // counted-archive-2026-12-22.db. It is read as a journal itself, without the limits of the
        // case.
        Journal archive((dir.path() / (std::string(c.name) + "-archive-2026-12-22.db")).string(),
                        "", clock, variables, nullptr);
        EXPECT_EQ(targets(archive.rows()), c.archived);
    }
}

TEST(JournalSettings, KeepDaysAndKeepRowsAreWholeNumbersFromOne) {
    std::ostringstream told;
    SettingsDiagnostics diagnostics("P.ini", told);
    const JournalLimits limits = readJournalSettings({"Journal",
                                                      {{"KeepDays", "30", 2},
                                                       {"keeprows", " 5000 ", 3},
                                                       {"KeepRows", "0", 4},
                                                       {"KeepDays", "x", 5},
                                                       {"Keep", "1", 6}}},
                                                     diagnostics);
    EXPECT_EQ(limits.keepDays, 30);
    EXPECT_EQ(limits.keepRows, 5000);
    EXPECT_EQ(told.str(),
              "P.ini:4: KeepRows must be 1 to 9223372036854775807 rows\n"
              "P.ini:5: KeepDays must be 1 to 100000 days\n"
              "P.ini:6: unknown setting 'Keep' in [Journal]\n");
}

// A failure told once is told again when it comes back after the journal worked again.
TEST_F(JournalFixture, AFailureThatReturnsAfterARecoveryIsReportedAgain) {
    // Removes the table through a second connection, behind the journal's back. A flush has to
    // come first, since the table must exist to be dropped.
    auto dropTable = [&] {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(journal.path().c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "DROP TABLE journal", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    };
    journal.record({"variable", "a", "", "1"});
    journal.flush();
    dropTable();
    journal.record({"variable", "b", "", "2"});
    journal.flush();  // fails: no table
    ASSERT_EQ(reports.size(), 1u);
    journal.flush();  // tried again: the table made anew, b written
    dropTable();
    journal.record({"variable", "c", "", "3"});
    journal.flush();
    ASSERT_EQ(reports.size(), 2u);
    // The second failure has the same text as the first. It is told only because the flush that
    // succeeded in between ended the first one.
    EXPECT_EQ(reports[1].description, reports[0].description);
    // Rows a and b were written and went with the dropped tables. Row c was still waiting after
    // its failed flush and is written when the journal is next read.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"variable | c |  | 3 | "}));
}

// Limit columns of INTEGER type read as Integers, and the page writes Doubles: the same
// values are no change, so a definition row names only Min, Max and Pass.
TEST_F(JournalFixture, IntegerLimitColumnsMakeNoSpuriousFields) {
    DefinitionWrites writes;
    JournaledDefinitions journaled(writes, journal);
    const auto whole = [](std::int16_t n) { return Variant(n); };
    const host::DefinitionFields read{whole(0), whole(0),  whole(23),
                                      whole(2), whole(-5), whole(30)};
    // Only the maximum, 23 to 20, and the pass, 2 to 4, differ in value. Integer -5 against Double
    // -5.0 and 30 against 30.0 must count as equal, or the row would name the absolute limits too.
    const host::DefinitionFields written{whole(0), Variant(0.0),  Variant(20.0),
                                         whole(4), Variant(-5.0), Variant(30.0)};
    writes.definitionsWritten({{whole(0), Variant(std::string("zeit_hh")), read, written}});
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"definition | zeit_hh | Min 0, Max 23, Pass 2 | "
                                        "Min 0, Max 20, Pass 4 | "}));
}

TEST(JournalCsv, QuotesFieldsThatHoldSeparatorsQuotesOrLineBreaks) {
    // A comma, a quote or a line break makes a field quoted, and a quote inside it is doubled.
    // Backslashes, brackets and spaces do not, so the target stays bare. Rows end in \r\n, while
    // the \n inside the last field is kept as it is.
    const std::string csv = journalCsv({{7, "2026-12-22 10:00:00", "p", "5", "0", "ini",
                                         "C:\\P.ini [S] K", "a,b", "say \"hi\"", "line\nbreak"}});
    EXPECT_EQ(csv,
              "id,time,panel,level,machine,kind,target,old_value,new_value,source\r\n"
              "7,2026-12-22 10:00:00,p,5,0,ini,C:\\P.ini [S] K,\"a,b\",\"say \"\"hi\"\"\","
              "\"line\nbreak\"\r\n");
}

TEST(PanelIdentity, IsMadeOnceAndKept) {
    TempDir dir;
    const std::string file = (dir.path() / "panel-id").string();
    // The first call finds no file, makes an identity and stores it; the second must read that one
    // back, or the rows of one panel would appear under several names.
    const std::string made = panelIdentity(file);
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(panelIdentity(file), made);
    // An identity written by hand takes precedence over a made one, and the newline an editor
    // leaves at the end is not part of it.
    dir.write("panel-id", "line-3-press\n");
    EXPECT_EQ(panelIdentity(file), "line-3-press");
}

}  // namespace
}  // namespace velkaro::runtime
