// SPDX-License-Identifier: MIT
#include "storage/language_catalogue.h"

#include <gtest/gtest.h>

#include "common/err_message.h"
#include "storage_fixture.h"

namespace velkaro::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Checks how the project's language table is read into LanguageCatalogue and written back.
// SprachenEinlesen picks one of two databases by Program.ini, opens its table and fills the
// catalogue; DatenSchreiben then changes a cell in the table opened last, and DatenClose releases
// it. Errors do not reach the tests as exceptions but as reports and messages, which they collect
// with takeReports and takeMessages. The fixture builds the databases and the ini file in the
// project directory and reads the tables back with its own queries.
class LanguageCatalogueTest : public StorageTest {
  protected:
    // The project's ".mdb" language table with the given rows (an SQL value list of LCID,
    // KBLayout, Font, Flag), or the ".vws" one.
    void createLanguages(const std::string& values) { createTable(mdb(), "TLanguages", values); }
    void createVisiWinLanguages(const std::string& values) {
        createTable(vws(), "TcfgLanguages", values);
    }
    void writeProgramIni(const std::string& text) {
        writeFile(projectFile("Parameter/Program.ini"), text);
    }

    // Both files are created as SQLite databases, whatever their extension says; this one holds
    // TLanguages and the ".vws" one TcfgLanguages.
    std::filesystem::path mdb() const { return projectFile("Program/Panvex.mdb"); }
    std::filesystem::path vws() const { return projectFile("Program/Panvex.vws"); }
    // Gives the cells as text in insertion order, so languages()[n][3] is the Flag of row n,
    // counted from 0.
    Rows languages() const {
        return query(mdb(), "SELECT LCID, KBLayout, Font, Flag FROM TLanguages ORDER BY rowid");
    }

    // The values are spliced into the statement as they are and must be valid SQL. KBLayout is
    // REAL, so a 1025 put in reads back as "1025.0".
    static void createTable(const std::filesystem::path& file, const std::string& table,
                            const std::string& values) {
        createDatabase(file, "CREATE TABLE " + table +
                                 " (ID INTEGER PRIMARY KEY, LCID INTEGER, KBLayout REAL,"
                                 " Font TEXT, Flag INTEGER);"
                                 "INSERT INTO " +
                                 table + " (LCID, KBLayout, Font, Flag) VALUES " + values);
    }
};

TEST_F(LanguageCatalogueTest, VWStudioTrueChoosesTheVisiWinDatabase) {
    // The two tables hold different LCIDs, so the LCID found tells which database was read.
    createLanguages("(1031, 1031, 'Arial', 1)");
    createVisiWinLanguages("(1033, 1033, 'Arial', 2)");
    struct Case {
        const char* name;
        const char* ini;  // nullptr: no Program.ini at all
        std::int16_t lcid;
    } cases[] = {
        {"true", "[Project]\r\nVWStudio=true\r\n", 1033},
        {"TRUE", "[Project]\r\nVWStudio=TRUE\r\n", 1033},
        {"1", "[Project]\r\nVWStudio=1\r\n", 1031},
        {"other text", "[Project]\r\nVWStudio=yes\r\n", 1031},
        {"other section", "[Other]\r\nVWStudio=true\r\n", 1031},
        {"missing key", "[Project]\r\nOther=true\r\n", 1031},
        {"missing file", nullptr, 1031},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the file of the case before, without which "missing file" would still find
        // an ini.
        std::filesystem::remove(projectFile("Parameter/Program.ini"));
        if (c.ini != nullptr) writeProgramIni(c.ini);

        SprachenEinlesen();

        EXPECT_EQ(LanguageCatalogue.Count, 1);
        EXPECT_EQ(LanguageCatalogue(1).LCID, c.lcid);
    }
    EXPECT_TRUE(takeReports().empty());
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(LanguageCatalogueTest, AProjectSpelledInOtherLetterCaseOnDiskIsReadAndWritten) {
    // A project copied from Windows keeps the letter case its files happen to have there.
    const std::filesystem::path vwsOnDisk = projectFile("PROGRAM/panvex.VWS");
    createTable(vwsOnDisk, "TcfgLanguages", "(1033, 1033, 'Arial', 2)");
    writeFile(projectFile("parameter/PROGRAM.INI"), "[project]\r\nVWStudio=true\r\n");

    SprachenEinlesen();
    // The write has to find the same oddly spelled file as the reading. Rows count from 0 here but
    // from 1 in LanguageCatalogue, so row 0 is LanguageCatalogue(1).
    DatenSchreiben(0, "Flag", 5);

    ASSERT_EQ(LanguageCatalogue.Count, 1);
    EXPECT_EQ(LanguageCatalogue(1).LCID, 1033);
    EXPECT_EQ(query(vwsOnDisk, "SELECT Flag FROM TcfgLanguages"), (Rows{{"5"}}));
    EXPECT_TRUE(takeReports().empty());
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(LanguageCatalogueTest, ReadsTheRowsInOrderAndEmptyCellsGiveDefaults) {
    // The second row shows that KBLayout keeps a fraction and that a NULL font becomes an empty
    // text. The third is all NULL and still counts as a language, with zeros and an empty font.
    createLanguages("(1031, 1031, 'Arial', 3), (1025, 1025.5, NULL, 7), (NULL, NULL, NULL, NULL)");

    SprachenEinlesen();

    ASSERT_EQ(LanguageCatalogue.Count, 3);
    const Language& german = LanguageCatalogue(1);
    EXPECT_EQ(german.LCID, 1031);
    EXPECT_EQ(german.KBLayout, 1031);
    EXPECT_EQ(german.Font, "Arial");
    EXPECT_EQ(german.Flag, 3);
    const Language& arabic = LanguageCatalogue(2);
    EXPECT_EQ(arabic.LCID, 1025);
    EXPECT_EQ(arabic.KBLayout, 1025.5);
    EXPECT_EQ(arabic.Font, "");
    EXPECT_EQ(arabic.Flag, 7);
    const Language& empty = LanguageCatalogue(3);
    EXPECT_EQ(empty.LCID, 0);
    EXPECT_EQ(empty.KBLayout, 0);
    EXPECT_EQ(empty.Font, "");
    EXPECT_EQ(empty.Flag, 0);
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(LanguageCatalogueTest, AValueThatDoesNotFitLeavesOnlyItsField) {
    createLanguages("(1031, 1031, 'Arial', 3)");
    SprachenEinlesen();
    // 40000 is too large for a 16-bit LCID. SQLite keeps 'x' as text even in an INTEGER column, so
    // the reader meets a Flag that is no number.
    execute(mdb(), "UPDATE TLanguages SET LCID = 40000, KBLayout = 7, Font = 'Tahoma', Flag = 'x'");

    SprachenEinlesen();

    const Language& entry = LanguageCatalogue(1);
    // The two bad cells keep what the first reading left, 1031 and 3, while the good cells of the
    // same row are taken over.
    EXPECT_EQ(entry.LCID, 1031);
    EXPECT_EQ(entry.KBLayout, 7);
    EXPECT_EQ(entry.Font, "Tahoma");
    EXPECT_EQ(entry.Flag, 3);
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    ASSERT_EQ(reports.size(), 2u);
    // One report for each bad cell, in column order: 6 is overflow for the LCID, 13 type mismatch
    // for the Flag.
    EXPECT_EQ(reports[0].number, 6);
    EXPECT_EQ(reports[1].number, 13);
    EXPECT_EQ(reports[0].report, Berichtstext("SprachenEinlesen"));
}

TEST_F(LanguageCatalogueTest, RowsBeyondTheFifthAreReportedColumnByColumn) {
    createLanguages(
        "(1, 0, '', 1), (2, 0, '', 2), (3, 0, '', 3), (4, 0, '', 4), (5, 0, '', 5),"
        "(6, 0, '', 6), (7, 0, '', 7)");

    SprachenEinlesen();

    // The catalogue holds five entries. Rows six and seven do not raise the count or disturb the
    // fifth, but each of their cells gives error 9, subscript out of range.
    EXPECT_EQ(LanguageCatalogue.Count, 5);
    EXPECT_EQ(LanguageCatalogue(5).LCID, 5);
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    EXPECT_EQ(reports.size(), 8u);  // four columns of each of two rows
    for (const runtime::ErrorRecord& report : reports) {
        EXPECT_EQ(report.number, 9);
        EXPECT_EQ(report.report, Berichtstext("SprachenEinlesen"));
    }
}

TEST_F(LanguageCatalogueTest, AMissingDatabaseIsToldAndLeavesNoLanguages) {
    createLanguages("(1031, 1031, 'Arial', 3)");
    // Fills the catalogue first, so that the count of 0 below shows the old entries being dropped
    // and not just never read.
    SprachenEinlesen();
    std::filesystem::remove(mdb());

    SprachenEinlesen();

    EXPECT_EQ(LanguageCatalogue.Count, 0);
    // The failure is told twice: as a message for the user and as a report with number 3024 and
    // the path.
    EXPECT_EQ(takeMessages(),
              (std::vector<std::string>{"File '" + mdb().string() + "' can not be loaded !"}));
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3024);
    EXPECT_EQ(reports[0].description, "Could not find file '" + mdb().string() + "'.");
    EXPECT_EQ(reports[0].report, Berichtstext("SprachenEinlesen"));
}

// A language database cut off after 5000 bytes: SQLite still reads its rows, as empty cells.
TEST_F(LanguageCatalogueTest, ADamagedDatabaseIsReportedAndGivesNoLanguages) {
    // No createLanguages call here makes the Program directory, and copy_file does not create it
    // either.
    std::filesystem::create_directories(mdb().parent_path());
    std::filesystem::copy_file(
        std::filesystem::path(VELKARO_SOURCE_DIR) / "tests/storage_db/data/panvex-trunc5000.mdb",
        mdb());

    SprachenEinlesen();

    // Entries built from those empty cells would look like the all-NULL row of the earlier test,
    // so the damage must be noticed and the count stay 0.
    EXPECT_EQ(LanguageCatalogue.Count, 0);
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3049);
    EXPECT_NE(reports[0].description.find(mdb().string()), std::string::npos);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(LanguageCatalogueTest, DatenSchreibenStoresAFlagInTheDatabaseOnly) {
    createLanguages("(1031, 1031, 'Arial', 1), (1033, 1033, 'Arial', 2), (1025, 1025, 'Arial', 3)");
    SprachenEinlesen();

    // Row 2 is the third row, the one with LCID 1025.
    DatenSchreiben(2, "Flag", 7);

    EXPECT_EQ(languages()[2], (std::vector<std::string>{"1025", "1025.0", "Arial", "7"}));
    EXPECT_EQ(languages()[1][3], "2");
    // The catalogue in memory still has the old flag; only the next SprachenEinlesen brings in the
    // 7.
    EXPECT_EQ(LanguageCatalogue(3).Flag, 3);
    SprachenEinlesen();
    EXPECT_EQ(LanguageCatalogue(3).Flag, 7);
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(LanguageCatalogueTest, DatenSchreibenRefusesRowsAndColumnsTheTableDoesNotHave) {
    createLanguages("(1031, 1031, 'Arial', 1), (1033, 1033, 'Arial', 2), (1025, 1025, 'Arial', 3)");
    SprachenEinlesen();
    const Rows before = languages();
    struct Case {
        const char* name;
        std::int16_t row;
        const char* column;
        double report;
    } cases[] = {
        {"beyond the table", 3, "Flag", 3021},
        {"before the table", -1, "Flag", 3021},
        {"no such column", 0, "Flagge", 3265},
        {"SQL as a column", 0, "Flag = 9; DROP TABLE TLanguages; --", 3265},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatenSchreiben(c.row, c.column, 9);
        const std::vector<runtime::ErrorRecord> reports = takeReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].number, c.report);
        EXPECT_EQ(reports[0].report, Berichtstext("DatenSchreiben"));
        // Compares the whole table, so a refused write that touched another row or column would
        // show as well.
        EXPECT_EQ(languages(), before);
    }
}

TEST_F(LanguageCatalogueTest, TheTableStaysOpenUntilDatenClose) {
    createLanguages("(1031, 1031, 'Arial', 1)");
    createVisiWinLanguages("(1033, 1033, 'Arial', 2)");
    SprachenEinlesen();
    writeProgramIni("[Project]\r\nVWStudio=true\r\n");
    // The ini now names the other database, so this reading moves the open table from TLanguages
    // to TcfgLanguages.
    SprachenEinlesen();

    // The second reading released the first table; writes go into the one read last.
    DatenSchreiben(0, "Flag", 5);
    EXPECT_EQ(query(vws(), "SELECT Flag FROM TcfgLanguages"), (Rows{{"5"}}));
    EXPECT_EQ(languages()[0][3], "1");

    DatenClose();
    // With no table open the write is reported as error 91 and the Flag stays 5; DatenSchreiben
    // does not open the table again by itself.
    DatenSchreiben(0, "Flag", 6);
    EXPECT_EQ(takeReportNumbers(), (std::vector<double>{91}));
    EXPECT_EQ(query(vws(), "SELECT Flag FROM TcfgLanguages"), (Rows{{"5"}}));
    // Closing when nothing is open is allowed and gives no report.
    DatenClose();
    EXPECT_TRUE(takeReports().empty());
}

}  // namespace
}  // namespace velkaro::testing
