// SPDX-License-Identifier: MIT
// The journal of changes over real SQLite files: what the observers record of variables,
// ini files and database rows, and how a journal that cannot be written is reported.

#include "runtime/journal/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "helpers.h"
#include "runtime/core/file_system.h"
#include "runtime/core/simulated_clock.h"
#include "runtime/core/sqlite_database.h"
#include "runtime/core/variable_store.h"
#include "runtime/journal/journaled_databases.h"
#include "runtime/journal/journaled_files.h"
#include "runtime/journal/journaled_variables.h"

namespace velkaro::runtime {
namespace {

using testing::TempDir;

struct JournalFixture : ::testing::Test {
    TempDir dir;
    PosixFileSystem disk;
    SimulatedClock clock{[] { return std::int64_t{0}; }, disk, "", std::cerr};
    VariableStore variables;
    std::vector<Failure> reports;
    Journal journal{(dir.path() / "journal.db").string(), "panel-a", clock, variables,
                    [this](const Failure& f) { reports.push_back(f); }};

    void SetUp() override {
        clock.set({2026, 12, 22, 10, 0, 0});
        variables.write("Ch-1.intern<.passwort>", Variant(std::int16_t{5}));
        variables.write("Ch-1.intern<.aktuelle_maschine>", Variant(std::int16_t{2}));
    }

    // Each row as "kind | target | before | after | source".
    std::vector<std::string> recorded() {
        std::vector<std::string> lines;
        for (const JournalRow& row : journal.rows())
            lines.push_back(row.kind + " | " + row.target + " | " + row.before + " | " + row.after +
                            " | " + row.source);
        return lines;
    }
};

TEST_F(JournalFixture, AVariableWriteIsRecordedWithWhenWhoAndWhere) {
    JournaledVariables page(variables, journal);
    page.write("Ch-1.param_client<.sprache>", Variant(std::int16_t{1033}));
    page.write("Ch-1.param_client<.sprache>", Variant(std::int16_t{1033}));  // no change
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

TEST(IniChanges, EntriesAddedChangedAndRemovedInTheirOrder) {
    const auto changes = iniChanges("C:\\P.ini",
                                    "; comment\r\n[Project]\r\nLanguage=1031\r\nGone=1\r\n"
                                    "Same=x\r\nlanguage=9\r\n",
                                    "[project]\nSame = x\nLANGUAGE=1033\n[Other]\nNew=\n");
    std::vector<std::string> lines;
    for (const Change& c : changes) lines.push_back(c.target + " | " + c.before + " | " + c.after);
    EXPECT_EQ(lines, (std::vector<std::string>{"C:\\P.ini [project] LANGUAGE | 1031 | 1033",
                                               "C:\\P.ini [Other] New |  | ",
                                               "C:\\P.ini [Project] Gone | 1 | "}));
}

TEST_F(JournalFixture, AFileReplacementThatFailsRecordsNothing) {
    JournaledFiles files(disk, journal, [](const std::string&) { return std::string("F.ini"); });
    const std::string file = dir.write("F.ini", "[S]\r\nK=1\r\n");
    files.replaceFile(file, "[S]\r\nK=2\r\n");
    EXPECT_THROW(files.replaceFile((dir.path() / "missing/F.ini").string(), "[S]\r\nK=3\r\n"),
                 Failure);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"ini | F.ini [S] K | 1 | 2 | "}));
}

// A definition table with two rows, and the page's write-back of six columns of each.
TEST_F(JournalFixture, DefinitionsAreRecordedAtTheCommitAndForgottenAtARollback) {
    const std::string path = testing::sqliteDatabase(
        dir, "Velkaro.mdb",
        "CREATE TABLE PRESET_DEFS (machine_type INTEGER, var_name TEXT, abs_min REAL,"
        " abs_max REAL, Min REAL, Max REAL, Pass INTEGER, Flag BLOB);"
        "INSERT INTO PRESET_DEFS VALUES (0, 'zeit_hh', 0, 23, 0, 23, 2, x'00');"
        "INSERT INTO PRESET_DEFS VALUES (0, 'sprache', 0, 0, 0, 0, 1, x'00');");
    SqliteDatabases sqlite;
    JournaledDatabases databases(sqlite, journal);
    auto writeBack = [&](double max, std::int16_t pass, bool commit) {
        auto db = databases.open(path);
        auto rows = db->openRecordset("SELECT PRESET_DEFS.* FROM PRESET_DEFS");
        db->beginTrans();
        for (; !rows->eof(); rows->moveNext()) {
            const bool hour = rows->field("var_name").toString() == "zeit_hh";
            rows->edit();
            rows->setField("Min", Variant(0.0));
            rows->setField("Max", Variant(hour ? max : 0.0));
            rows->setField("pass", Variant(hour ? pass : std::int16_t{1}));
            rows->update();
        }
        if (commit) {
            db->commitTrans();
        } else {
            db->rollback();
        }
    };
    writeBack(20, 4, false);
    EXPECT_TRUE(recorded().empty());
    writeBack(20, 4, true);
    writeBack(20, 4, true);  // nothing changes
    {
        Journal::Attribution received(journal, "panel-b");
        writeBack(23, 2, true);
    }
    EXPECT_EQ(
        recorded(),
        (std::vector<std::string>{
            "definition | zeit_hh | Min 0, Max 23, Pass 2 | Min 0, Max 20, Pass 4 | ",
            "definition | zeit_hh | Min 0, Max 20, Pass 4 | Min 0, Max 23, Pass 2 | panel-b"}));
}

TEST_F(JournalFixture, AJournalThatCannotBeWrittenIsReportedOnceUntilItWorksAgain) {
    const auto place = dir.path() / "journal.db";
    std::filesystem::create_directory(place);
    journal.record({"variable", "a", "", "1"});
    journal.record({"variable", "b", "", "2"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 75);
    EXPECT_EQ(reports[0].source, "Velkaro.Journal");
    EXPECT_NE(reports[0].description.find(place.string()), std::string::npos);
    std::filesystem::remove(place);
    journal.record({"variable", "c", "", "3"});
    EXPECT_EQ(recorded(), (std::vector<std::string>{"variable | c |  | 3 | "}));
}

TEST(JournalCsv, QuotesFieldsThatHoldSeparatorsQuotesOrLineBreaks) {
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
    const std::string made = panelIdentity(file);
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(panelIdentity(file), made);
    dir.write("panel-id", "line-3-press\n");
    EXPECT_EQ(panelIdentity(file), "line-3-press");
}

}  // namespace
}  // namespace velkaro::runtime
