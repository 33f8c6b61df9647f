// SPDX-License-Identifier: MIT
#include "storage/preset_defs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "common/err_message.h"
#include "preset_defs_fixture.h"
#include "runtime/core/sqlite_database.h"

namespace velkaro::testing {
namespace {

// The middle row belongs to machine type 1 and is left out, which separates a row's place in
// memory from its place in the database: 'zeit_hh' is PresetDefTable(2) but carries Bookmark "3".
TEST_F(PresetDefsTest, LoadsEveryFieldOfTheMachineTypesRowsInTableOrder) {
    createPresetDefs(
        "(0, 'Ch-1.param_client<.sprache>', 0, 1, 9999, 1031, 1033, 5, 'x'),"
        "(1, 'Ch-1.param_client<.sprache>', 0, 0, 0, 0, 0, 0, 'other machine'),"
        "(0, 'zeit_hh', 3, 0, 23.5, 0.25, 23, 2, NULL)");

    EXPECT_EQ(INI_Datenbank_Einlesen(kDatabase, "0", "alle"), 2);

    EXPECT_EQ(PresetDefTable.Count, 2);
    const PresetDef& first = PresetDefTable(1);
    EXPECT_EQ(first.Bookmark, "1");
    EXPECT_EQ(first.var_name, "Ch-1.param_client<.sprache>");
    EXPECT_EQ(first.offset_or_bitno, 0);
    EXPECT_EQ(first.abs_min, 1);
    EXPECT_EQ(first.abs_max, 9999);
    EXPECT_EQ(first.Min, 1031);
    EXPECT_EQ(first.Max, 1033);
    EXPECT_EQ(first.Pass, 5);
    const PresetDef& second = PresetDefTable(2);
    EXPECT_EQ(second.Bookmark, "3");
    EXPECT_EQ(second.var_name, "zeit_hh");
    EXPECT_EQ(second.offset_or_bitno, 3);
    EXPECT_EQ(second.abs_max, 23.5);
    EXPECT_EQ(second.Min, 0.25);
    EXPECT_TRUE(takeReports().empty());
    EXPECT_TRUE(takeMessages().empty());
}

// "alle" is a keyword only in exactly this spelling. "ALLE" and "Alle" are ordinary names and load
// the row called so, and "Ch-1.x" does not load 'ch-1.X'. The row of machine type 2 stays out even
// under "alle".
TEST_F(PresetDefsTest, OnlyTheExactWordAlleLoadsEveryRowAndNamesMatchWithCase) {
    createPresetDefs(
        "(0, 'Ch-1.x', 0, 0, 0, 0, 0, 0, NULL), (0, 'ALLE', 0, 0, 0, 0, 0, 0, NULL),"
        "(0, 'Alle', 0, 0, 0, 0, 0, 0, NULL), (0, 'ch-1.X', 0, 0, 0, 0, 0, 0, NULL),"
        "(2, 'Ch-1.x', 0, 0, 0, 0, 0, 0, NULL)");
    struct Case {
        const char* variable;
        std::vector<std::string> loaded;
    } cases[] = {
        {"alle", {"Ch-1.x", "ALLE", "Alle", "ch-1.X"}},
        {"ALLE", {"ALLE"}},
        {"Alle", {"Alle"}},
        {"Ch-1.x", {"Ch-1.x"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        // Each load replaces the last one, so the cases do not add up; "nothing" must leave a
        // count of zero.
        INI_Datenbank_Einlesen(kDatabase, "0", c.variable);
        EXPECT_EQ(loadedNames(), c.loaded);
    }
}

// Asked for "00", the numeric cells 0 and 0.0 match because "00" is a number of value 0, while the
// text cell '0' does not, its characters being different. The NULL cell matches no case here, not
// even the empty text.
TEST_F(PresetDefsTest, MachineTypesCompareByValueWhenBothAreNumbers) {
    createPresetDefs(
        "(0, 'integer 0', 0, 0, 0, 0, 0, 0, NULL), ('0', 'text 0', 0, 0, 0, 0, 0, 0, NULL),"
        "(0.0, 'real 0', 0, 0, 0, 0, 0, 0, NULL), ('00', 'text 00', 0, 0, 0, 0, 0, 0, NULL),"
        "(NULL, 'null', 0, 0, 0, 0, 0, 0, NULL), (1, 'integer 1', 0, 0, 0, 0, 0, 0, NULL),"
        "('Linie', 'text Linie', 0, 0, 0, 0, 0, 0, NULL), (0.5, 'real 0.5', 0, 0, 0, 0, 0, 0, "
        "NULL),"
        "(70000, 'long 70000', 0, 0, 0, 0, 0, 0, NULL), ('linie', 'text linie', 0, 0, 0, 0, 0, 0,"
        " NULL), ('0.0', 'text 0.0', 0, 0, 0, 0, 0, 0, NULL)");
    // What the rules give, read plainly: a numeric cell equals a text that is a number of
    // its value, any other cell equals only its own text, with case.
    struct Case {
        const char* machine;
        std::vector<std::string> loaded;
    } cases[] = {
        {"0", {"integer 0", "text 0", "real 0"}},
        {"00", {"integer 0", "real 0", "text 00"}},
        {"0.0", {"integer 0", "real 0", "text 0.0"}},
        {"1", {"integer 1"}},
        {"0.5", {"real 0.5"}},
        {"70000", {"long 70000"}},
        {"Linie", {"text Linie"}},
        {"linie", {"text linie"}},
        {"LINIE", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        INI_Datenbank_Einlesen(kDatabase, c.machine, "alle");
        EXPECT_EQ(loadedNames(), c.loaded);
    }
    EXPECT_TRUE(takeReports().empty());
}

// Unlike the load, the lookup ignores case. It returns the row's index in PresetDefTable, counted
// from 1, or -1 when no row has both the name and the offset. "Zeit_hh" with offset 0 fits rows 3
// and 4, and the later one, 4, is returned.
TEST_F(PresetDefsTest, LookupIgnoresCaseNeedsTheExactOffsetAndTakesTheLastRow) {
    createPresetDefs(
        "(0, 'Ch-1.param_client<.sprache>', 0, 0, 0, 0, 0, 0, NULL),"
        "(0, 'Ch-1.param_client<.sprache>', 1, 0, 0, 0, 0, 0, NULL),"
        "(0, 'zeit_hh', 0, 0, 0, 0, 0, 0, NULL), (0, 'ZEIT_HH', 0, 0, 0, 0, 0, 0, NULL)");
    INI_Datenbank_Einlesen(kDatabase, "0", "alle");
    struct Case {
        const char* variable;
        std::int16_t offset;
        std::int16_t row;
    } cases[] = {
        {"CH-1.PARAM_CLIENT<.SPRACHE>", 0, 1},
        {"ch-1.param_client<.sprache>", 1, 2},
        {"Ch-1.param_client<.sprache>", 2, -1},
        {"Zeit_hh", 0, 4},
        {"nothing", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(INI_Daten_Lesen(c.variable, c.offset), c.row);
    }
}

TEST_F(PresetDefsTest, AnEmptyTableLoadsNothingAndRowsAboveCountKeepTheirValues) {
    createPresetDefs("(0, 'a', 0, 0, 0, 0, 0, 0, NULL), (0, 'b', 0, 0, 0, 0, 0, 0, NULL)");
    INI_Datenbank_Einlesen(kDatabase, "0", "alle");
    // The rows vanish from the database while the table in memory still holds them, so the next
    // load starts over old contents.
    execute(file(), "DELETE FROM PRESET_DEFS");

    EXPECT_EQ(INI_Datenbank_Einlesen(kDatabase, "0", "alle"), 0);
    // Loading nothing sets only the count to 0. The lookup stops at the count and no longer finds
    // "a", although the old row 2 can still be read directly by its index.
    EXPECT_EQ(INI_Daten_Lesen("a", 0), -1);
    EXPECT_EQ(PresetDefTable(2).var_name, "b");
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(PresetDefsTest, ACellThatCannotBeConvertedLeavesOnlyItsField) {
    // The first load gives every field a known value. The second load fills the same row in
    // memory, so a field whose cell fails shows up by keeping its value from here.
    createPresetDefs("(0, 'a', 4, 1, 2, 3, 4, 5, NULL)");
    INI_Datenbank_Einlesen(kDatabase, "0", "alle");
    // Three cells are made unusable, each in its own way: 40000 is above 32767, the highest 16-bit
    // integer, abs_max is NULL, and 'many' is no number, which SQLite still stores as text in a
    // REAL column.
    execute(file(),
            "UPDATE PRESET_DEFS SET var_name = 'b', offset_or_bitno = 40000, abs_min = 10,"
            " abs_max = NULL, Min = 30, Max = 'many', Pass = 50");

    // The row counts as loaded although three of its fields failed.
    EXPECT_EQ(INI_Datenbank_Einlesen(kDatabase, "0", "alle"), 1);

    const PresetDef& row = PresetDefTable(1);
    EXPECT_EQ(row.var_name, "b");
    EXPECT_EQ(row.offset_or_bitno, 4);
    EXPECT_EQ(row.abs_min, 10);
    EXPECT_EQ(row.abs_max, 2);
    EXPECT_EQ(row.Min, 30);
    EXPECT_EQ(row.Max, 4);
    EXPECT_EQ(row.Pass, 50);
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    // An ASSERT, because the lines below index into the list. The reports come in the order the
    // fields are read, which is not the column order of the table.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].number, 94);  // abs_max, read first
    EXPECT_EQ(reports[1].number, 6);   // offset_or_bitno
    EXPECT_EQ(reports[2].number, 13);  // Max
    for (const runtime::ErrorRecord& report : reports)
        EXPECT_EQ(report.report, Berichtstext("INI_Datenbank_Einlesen"));
}

// Each failure must empty the table instead of leaving the previous rows in force. A missing file
// and a FIFO also give the operator a message; a file that exists but is no usable database gives
// only a report.
TEST_F(PresetDefsTest, ADatabaseThatCannotBeOpenedLoadsNothing) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        double report;
        bool message;
    } cases[] = {
        {"missing file", [] {}, 3024, true},
        {"no database", [&] { writeFile(file(), "no database"); }, 3343, false},
        {"no table", [&] { createDatabase(file(), "CREATE TABLE other (a);"); }, 3078, false},
        {"a FIFO", [&] { ::mkfifo(file().c_str(), 0600); }, 3024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A small second database is built anew in each round and loaded, so that the count is not
        // already zero when the failing load begins.
        std::filesystem::remove(projectFile("other.mdb"));
        createDatabase(projectFile("other.mdb"),
                       "CREATE TABLE PRESET_DEFS (machine_type, var_name);"
                       "INSERT INTO PRESET_DEFS VALUES (0, 'earlier');");
        INI_Datenbank_Einlesen("other.mdb", "0", "alle");
        // Removes what the previous case put there, so that each case prepares its file from
        // nothing; "missing file" relies on this alone.
        std::filesystem::remove(file());
        c.prepare();
        // Discards whatever loading other.mdb reported, so that the single report counted below
        // belongs to the failing load.
        takeReports();

        EXPECT_EQ(INI_Datenbank_Einlesen(kDatabase, "0", "alle"), 0);
        EXPECT_EQ(PresetDefTable.Count, 0);
        const std::vector<runtime::ErrorRecord> reports = takeReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].number, c.report);
        EXPECT_EQ(reports[0].report, Berichtstext("INI_Datenbank_Einlesen"));
        std::vector<std::string> expectedMessages;
        if (c.message)
            expectedMessages.push_back("File '" + file().string() + "' can not be loaded !");
        EXPECT_EQ(takeMessages(), expectedMessages);
    }
}

// A table of many machines' definitions is read up to the table's capacity and reported
// once, not each cell of every row beyond it.
TEST_F(PresetDefsTest, MatchingRowsBeyondTheThousandthAreReportedOnceAndNotRead) {
    // Without values only the empty table is created; the rows follow from the recursive query.
    createPresetDefs("");
    // Makes 5000 rows of machine type 0, named 'v1' to 'v5000' in table order, which is five times
    // what is kept in memory.
    execute(file(),
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
            " INSERT INTO PRESET_DEFS SELECT 0, 'v' || i, 0, 0, 0, 0, 0, 0, NULL FROM n");

    EXPECT_EQ(INI_Datenbank_Einlesen(kDatabase, "0", "alle"), 1000);

    EXPECT_EQ(PresetDefTable.Count, 1000);
    // The first thousand rows are the ones kept, in table order, so the last index holds 'v1000'.
    EXPECT_EQ(PresetDefTable(1000).var_name, "v1000");
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    // The 4000 rows that did not fit give one report together.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 9);
    EXPECT_EQ(reports[0].report, Berichtstext("INI_Datenbank_Einlesen"));
}

// The rows in memory are all called "renamed" after the edit, yet the expected tables keep 'a' and
// 'b': the name is not written back, and a row is found again without it. The comment column and
// the row of machine type 1 must stay untouched too.
TEST_F(PresetWriteBackTest, WritesOnlyTheSixColumnsOfTheRowsHeld) {
    // The fixture has already loaded and edited the rows, but only in memory, so this still reads
    // the original values.
    const Rows old = table();
    // abs_min and its neighbours are REAL columns, so -10 reads back as "-10.0", while the integer
    // columns give plain "2" and "3".
    const Rows written = {{"0", "a", "2", "-10.0", "10.5", "-5.0", "5.25", "3", "first"},
                          old[1],
                          {"0", "b", "2", "-10.0", "10.5", "-5.0", "5.25", "3", "third"}};
    struct Case {
        const char* variable;
        Rows expected;
    } cases[] = {
        {"alle", written},
        {"A", {written[0], old[1], old[2]}},
        {"ALLE", old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        // Puts the six columns back to 1, since the previous case may have written them. The
        // reload after it makes memory and database agree again before the new edit.
        execute(file(),
                "UPDATE PRESET_DEFS SET offset_or_bitno = 1, abs_min = 1, abs_max = 1, Min = 1,"
                " Max = 1, Pass = 1");
        loadAndEdit();
        // The rows held name "renamed", which matches no variable but "alle".
        PresetDefTable(1).var_name = "a";
        INI_Datenbank_Schreiben(kDatabase, c.variable);
        EXPECT_EQ(table(), c.expected);
    }
    // One distinct result means that every row holds both columns as integers, whether it was
    // written back or not.
    EXPECT_EQ(
        query(file(), "SELECT DISTINCT typeof(offset_or_bitno), typeof(Pass) FROM PRESET_DEFS"),
        (Rows{{"integer", "integer"}}));
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(PresetWriteBackTest, ARowThatIsGoneIsReportedAndTheOthersAreWritten) {
    // Deleted after the fixture loaded it, so memory still holds a row that has no counterpart in
    // the database.
    execute(file(), "DELETE FROM PRESET_DEFS WHERE rowid = 1");

    INI_Datenbank_Schreiben(kDatabase, "alle");

    const std::vector<runtime::ErrorRecord> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3167);
    EXPECT_EQ(reports[0].report, Berichtstext("INI_Datenbank_Schreiben"));
    // With the first row gone, index 0 is the row of machine type 1 and index 1 is 'b', the former
    // third row. It carries the edited values, so the failure before it did not stop the
    // write-back.
    EXPECT_EQ(table()[1], (std::vector<std::string>{"0", "b", "2", "-10.0", "10.5", "-5.0", "5.25",
                                                    "3", "third"}));
}

// The write lock is taken when the write-back begins: a lock held by another process fails
// it whole, never some of its rows.
TEST_F(PresetWriteBackTest, ADatabaseLockedElsewhereIsReportedOnceAndNothingIsWritten) {
    runtime::SqliteDatabases impatient(50);
    // Databases are opened through the platform's services, so from here on the write-back uses
    // this instance.
    host::platform().services.databases = &impatient;
    const Rows before = table();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock but still lets others read. The database can thus be
    // opened as usual, and the write-back fails only where it asks for the lock itself.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    INI_Datenbank_Schreiben(kDatabase, "alle");
    // Ends the lock without having changed anything, so a difference from `before` could only come
    // from the write-back.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // One report for the whole write-back, although two rows were waiting to be written.
    EXPECT_EQ(takeReportNumbers(), (std::vector<double>{3218}));
    EXPECT_EQ(table(), before);
}

TEST_F(PresetWriteBackTest, AMissingDatabaseIsToldAndNothingIsWritten) {
    INI_Datenbank_Schreiben("Velkaro\\Missing.mdb", "alle");

    EXPECT_EQ(takeMessages(),
              (std::vector<std::string>{"File '" + projectFile("Velkaro/Missing.mdb").string() +
                                        "' can not be loaded !"}));
    EXPECT_EQ(takeReportNumbers(), (std::vector<double>{3024}));
    // The rows in memory hold an offset of 2. The database they were loaded from still has 1, so a
    // wrong path does not make the write-back fall back to it.
    EXPECT_EQ(table()[0][2], "1");
}

}  // namespace
}  // namespace velkaro::testing
