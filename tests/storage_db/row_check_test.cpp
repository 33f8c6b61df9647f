// SPDX-License-Identifier: MIT
// The write-back writes only what the page changed, into the row it was read from, and
// never over what another program did to the table meanwhile.

#include <errno.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "common/err_message.h"
#include "preset_defs_fixture.h"
#include "storage/language_catalogue.h"

namespace velkaro::testing {
namespace {

class RowCheckTest : public PresetDefsTest {
  protected:
    // Machine type 1's row first, then three of machine type 0.
    RowCheckTest() {
        createPresetDefs(
            "(1, 'a', 0, 0, 100, 0, 10, 1, 'machine 1'), (0, 'a', 0, 0, 100, 0, 10, 1, 'a'),"
            "(0, 'b', 0, 0, 100, 0, 20, 1, 'b'), (0, 'c', 0, 0, 100, 0, 30, 1, 'c')");
    }

    void load() { ASSERT_EQ(INI_Datenbank_Einlesen(kDatabase, "0", "alle"), 3); }
    // The Max of the table row of `name`.
    double& max(const std::string& name) { return PresetDefTable(INI_Daten_Lesen(name, 0)).Max; }

    Rows maxima() const {
        return query(file(),
                     "SELECT machine_type, var_name, Max FROM PRESET_DEFS ORDER BY comment");
    }
};

// A column named like the row identity (RowID, _rowid_, oid) is a column like any other: the
// rows are still told apart by their own identity.
TEST_F(RowCheckTest, AColumnNamedLikeTheRowIdentityDoesNotShadowIt) {
    execute(file(),
            "ALTER TABLE PRESET_DEFS ADD COLUMN RowID INTEGER;"
            "ALTER TABLE PRESET_DEFS ADD COLUMN _ROWID_ INTEGER;"
            "UPDATE PRESET_DEFS SET RowID = 7, _rowid_ = 7");
    load();
    max("b") = 21;
    INI_Datenbank_Schreiben(kDatabase, "alle");

    EXPECT_EQ(
        maxima(),
        (Rows{{"0", "a", "10.0"}, {"0", "b", "21.0"}, {"0", "c", "30.0"}, {"1", "a", "10.0"}}));
    EXPECT_TRUE(takeReports().empty());

    // With all three names taken the rows cannot be told apart: the table is refused.
    execute(file(), "ALTER TABLE PRESET_DEFS ADD COLUMN oid INTEGER");
    EXPECT_EQ(INI_Datenbank_Einlesen(kDatabase, "0", "alle"), 0);
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3000);
    EXPECT_EQ(reports[0].description,
              "The rows of table 'PRESET_DEFS' cannot be told apart: its columns take the names "
              "rowid, _rowid_ and oid, or it has no row ids.");
}

TEST_F(RowCheckTest, ALanguageTableWithARowIdColumnIsReadAndWrittenByItsOwnRows) {
    createDatabase(projectFile("Program/Panvex.mdb"),
                   "CREATE TABLE TLanguages (ROWID INTEGER, LCID INTEGER, KBLayout REAL,"
                   " Font TEXT, Flag INTEGER);"
                   "INSERT INTO TLanguages VALUES (NULL, 1031, 1031, 'Arial', 1),"
                   " (NULL, 1033, 1033, 'Arial', 2), (NULL, 1036, 1036, 'Arial', 3)");
    SprachenEinlesen();
    EXPECT_EQ(LanguageCatalogue.Count, 3);
    DatenSchreiben(1, "Flag", Variant(std::int16_t{7}));
    EXPECT_EQ(query(projectFile("Program/Panvex.mdb"), "SELECT Flag FROM TLanguages ORDER BY LCID"),
              (Rows{{"1"}, {"7"}, {"3"}}));
    EXPECT_TRUE(takeReports().empty());
}

// Another program deletes a row and compacts the file while the page is shown, which
// renumbers the rows after it: each definition is found again and written into its own row.
TEST_F(RowCheckTest, RowsRenumberedSinceTheyWereReadAreFoundAgain) {
    load();
    execute(file(), "DELETE FROM PRESET_DEFS WHERE machine_type = 1; VACUUM");
    ASSERT_EQ(query(file(), "SELECT rowid FROM PRESET_DEFS WHERE var_name = 'a'"), (Rows{{"1"}}));
    max("a") = 11;
    max("b") = 21;
    max("c") = 31;
    INI_Datenbank_Schreiben(kDatabase, "alle");

    EXPECT_EQ(maxima(), (Rows{{"0", "a", "11.0"}, {"0", "b", "21.0"}, {"0", "c", "31.0"}}));
    EXPECT_TRUE(takeReports().empty());

    // A definition that is gone is reported, and nothing is written in its stead.
    execute(file(), "DELETE FROM PRESET_DEFS WHERE var_name = 'b'; VACUUM");
    max("b") = 22;
    max("c") = 32;
    INI_Datenbank_Schreiben(kDatabase, "alle");
    EXPECT_EQ(maxima(), (Rows{{"0", "a", "11.0"}, {"0", "c", "32.0"}}));
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3167);
    EXPECT_EQ(reports[0].report, Berichtstext("INI_Datenbank_Schreiben"));
}

// A cell the database holds empty (NULL) is checked as empty: the row is still the one read.
TEST_F(RowCheckTest, ARowWithAnEmptyCellIsWrittenBack) {
    execute(file(), "UPDATE PRESET_DEFS SET abs_min = NULL WHERE var_name = 'b'");
    load();
    takeReports();  // the empty cell as the load reports it
    max("b") = 21;
    INI_Datenbank_Schreiben(kDatabase, "alle");
    EXPECT_EQ(query(file(), "SELECT Max FROM PRESET_DEFS WHERE var_name = 'b'"), (Rows{{"21.0"}}));
    EXPECT_TRUE(takeReports().empty());
}

// Renumbered since it was read, a row with an empty cell is found again by that cell too.
TEST_F(RowCheckTest, ARenumberedRowWithAnEmptyCellIsFoundAgain) {
    execute(file(), "UPDATE PRESET_DEFS SET abs_min = NULL WHERE var_name = 'b'");
    load();
    takeReports();  // the empty cell as the load reports it
    execute(file(), "DELETE FROM PRESET_DEFS WHERE machine_type = 1; VACUUM");
    max("b") = 21;
    INI_Datenbank_Schreiben(kDatabase, "alle");
    EXPECT_EQ(maxima(), (Rows{{"0", "a", "10.0"}, {"0", "b", "21.0"}, {"0", "c", "30.0"}}));
    EXPECT_TRUE(takeReports().empty());
}

// Renumbered, and a copy of a row added: the row is found twice, and neither is written.
TEST_F(RowCheckTest, ARowFoundTwiceAfterARenumberingIsRefused) {
    load();
    execute(file(),
            "DELETE FROM PRESET_DEFS WHERE machine_type = 1;"
            "INSERT INTO PRESET_DEFS SELECT * FROM PRESET_DEFS WHERE var_name = 'b'; VACUUM");
    max("b") = 21;
    INI_Datenbank_Schreiben(kDatabase, "alle");
    EXPECT_EQ(query(file(), "SELECT Max FROM PRESET_DEFS WHERE var_name = 'b'"),
              (Rows{{"20.0"}, {"20.0"}}));
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3167);
}

// Two panels on one project: what the other wrote since this one read the table stays.
TEST_F(RowCheckTest, OnlyChangedRowsAreWrittenAndAnotherPanelsEditIsKept) {
    load();
    execute(file(), "UPDATE PRESET_DEFS SET Max = 12, Pass = 4 WHERE comment = 'a'");

    max("b") = 22;  // this panel changes another row: the other's edit stays
    INI_Datenbank_Schreiben(kDatabase, "alle");
    EXPECT_EQ(
        maxima(),
        (Rows{{"0", "a", "12.0"}, {"0", "b", "22.0"}, {"0", "c", "30.0"}, {"1", "a", "10.0"}}));
    EXPECT_TRUE(takeReports().empty());

    max("a") = 13;  // this panel changes the same row: reported, the other's values kept whole
    max("c") = 33;
    INI_Datenbank_Schreiben(kDatabase, "alle");
    EXPECT_EQ(query(file(), "SELECT Max, Pass FROM PRESET_DEFS WHERE machine_type = 0"),
              (Rows{{"12.0", "4"}, {"22.0", "1"}, {"33.0", "1"}}));
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3197);
    EXPECT_EQ(reports[0].description,
              "The definition 'a' was changed by another program since it was read; its values "
              "there are kept.");

    // A second write-back of rows it wrote itself checks them against what it wrote.
    max("c") = 34;
    INI_Datenbank_Schreiben(kDatabase, "c");
    EXPECT_EQ(query(file(), "SELECT Max FROM PRESET_DEFS WHERE var_name = 'c'"), (Rows{{"34.0"}}));
    EXPECT_TRUE(takeReports().empty());
}

// The file system refuses every write with ENOSPC while armed, as a full disk does.
class FullDisk {
  public:
    FullDisk() : vfs_(sqlite3_vfs_find(nullptr)) {
        vfs_->xSetSystemCall(vfs_, "write", reinterpret_cast<sqlite3_syscall_ptr>(&fullWrite));
        vfs_->xSetSystemCall(vfs_, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&fullPWrite));
        vfs_->xSetSystemCall(vfs_, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&fullPWrite));
    }
    // Each system call back to SQLite's own.
    ~FullDisk() {
        for (const char* call : {"write", "pwrite", "pwrite64"})
            vfs_->xSetSystemCall(vfs_, call, nullptr);
    }

  private:
    static ssize_t fullWrite(int, const void*, size_t) {
        errno = ENOSPC;
        return -1;
    }
    static ssize_t fullPWrite(int, const void*, size_t, off_t) {
        errno = ENOSPC;
        return -1;
    }
    sqlite3_vfs* vfs_;
};

TEST_F(RowCheckTest, AFullDiskIsReportedOnceAndNothingIsWritten) {
    load();
    const Rows before = maxima();
    max("a") = 11;
    max("b") = 21;
    {
        const FullDisk full;
        INI_Datenbank_Schreiben(kDatabase, "alle");
    }
    const std::vector<runtime::ErrorRecord> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3026);
    EXPECT_EQ(reports[0].description, "Not enough space on disk.");
    EXPECT_EQ(maxima(), before);

    // With room again, the same edit is written.
    INI_Datenbank_Schreiben(kDatabase, "alle");
    EXPECT_EQ(query(file(), "SELECT Max FROM PRESET_DEFS WHERE machine_type = 0"),
              (Rows{{"11.0"}, {"21.0"}, {"30.0"}}));
    EXPECT_TRUE(takeReports().empty());
}

}  // namespace
}  // namespace velkaro::testing
