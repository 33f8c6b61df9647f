// SPDX-License-Identifier: MIT
#include "runtime/core/sqlite_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/failure.h"
#include "storage_fixture.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// Runs `statement` and returns the number of the Failure it threw (0 when none).
template <class Statement>
int failureNumber(Statement&& statement) {
    // Only a Failure is turned into a number; an exception of another type passes through and
    // fails the test by itself.
    try {
        statement();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

class SqliteDatabaseTest : public ::testing::Test {
  protected:
    // The ids are ordinary values, not a primary key, so SQLite gives the fresh rows rowids 1, 2
    // and 3 of their own. Later tests rely on that: they change id or name and still find the row
    // with "WHERE rowid = 1".
    SqliteDatabaseTest() {
        createDatabase(file_,
                       "CREATE TABLE T (id INTEGER, name TEXT, amount REAL, note);"
                       "INSERT INTO T VALUES (1, 'one', 1.5, NULL), (2, 'two', 2.5, NULL),"
                       "                     (3, 'three', 3.5, NULL);");
    }

    std::unique_ptr<host::Database> open() { return databases_.open(file_.string()); }
    // The Database returned by open() is destroyed at the end of this expression, so every test
    // using openT() also needs a recordset to outlive its Database object. An explicit close() is
    // different: it ends the recordsets as well.
    std::unique_ptr<host::Recordset> openT() { return open()->openRecordset("SELECT T.* FROM T"); }

    // The order of these members matters: file_ is built from dir_.path(), and both must exist
    // before the constructor body creates the database.
    TempDir dir_;
    fs::path file_ = dir_.path() / "test.db";
    runtime::SqliteDatabases databases_;
};

TEST_F(SqliteDatabaseTest, OpeningRefusesMissingFilesAndOtherFormatsWithoutCreatingAny) {
    const fs::path missing = dir_.path() / "missing.db";
    // Written out instead of using failureNumber because the description and the source are
    // checked along with the number.
    try {
        databases_.open(missing.string());
        FAIL() << "a missing file opened";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 3024);
        EXPECT_EQ(failure.description, "Could not find file '" + missing.string() + "'.");
        EXPECT_EQ(failure.source, "DAO.Workspace");
    }
    EXPECT_FALSE(fs::exists(missing));

    writeFile(dir_.path() / "text.db", "[Project]\r\nVWStudio=true\r\n");
    // A file that exists but is no database gives 3343, while a path that names no normal file
    // gives 3024, the same as a missing one.
    EXPECT_EQ(failureNumber([&] { databases_.open((dir_.path() / "text.db").string()); }), 3343);
    EXPECT_EQ(failureNumber([&] { databases_.open(dir_.path().string()); }), 3024);
    EXPECT_EQ(failureNumber([&] { databases_.open(""); }), 3024);

    // Nothing that is no normal file is opened, nor waited on.
    ASSERT_EQ(::mkfifo((dir_.path() / "fifo.db").c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so the
    // kind of file must be found out before it is opened or the test would hang.
    EXPECT_EQ(failureNumber([&] { databases_.open((dir_.path() / "fifo.db").string()); }), 3024);

    // A URI's options would create the file; the name is taken as a plain file name.
    const std::string uri = "file:" + missing.string() + "?mode=rwc";
    EXPECT_EQ(failureNumber([&] { databases_.open(uri); }), 3024);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SqliteDatabaseTest, QueriesNameOneTable) {
    // A failure of 0 means the query opens. The qualifier before ".*" must name the table after
    // FROM: "U.* FROM T" is refused as a query (3001), while "U.* FROM U" has an accepted form and
    // fails only because there is no such table (3078).
    struct Case {
        const char* sql;
        int failure;
    } cases[] = {
        {"SELECT T.* FROM T", 0},
        {"select t.* from t", 0},
        {"SELECT * FROM T", 0},
        {"  SELECT [T].*  FROM [T] ;", 0},
        {"SELECT \"T\".* FROM \"T\"", 0},
        {"SELECT U.* FROM U", 3078},
        {"SELECT U.* FROM T", 3001},
        {"SELECT id FROM T", 3001},
        {"SELECT T.* FROM T; DROP TABLE T", 3001},
        {"SELECT T.* FROM T WHERE 1", 3001},
        {"SELECT T.* FROM T WHERE name = ?", 3061},  // no parameter given
    };
    auto db = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(failureNumber([&] { db->openRecordset(c.sql); }), c.failure);
    }
    // All three rows are still there, so the DROP TABLE behind the semicolon in one of the cases
    // was not run.
    EXPECT_EQ(query(file_, "SELECT count(*) FROM T"),
              (std::vector<std::vector<std::string>>{{"3"}}));
}

TEST_F(SqliteDatabaseTest, RowsComeInOrderWithColumnsByNameInAnyCase) {
    auto rows = openT();
    EXPECT_EQ(rows->columns(), (std::vector<std::string>{"id", "name", "amount", "note"}));
    std::vector<std::string> names;
    while (!rows->eof()) {
        names.push_back(rows->field("NAME").toString());
        rows->moveNext();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three"}));
    // The loop has left the recordset behind its last row, where there is neither a cell to read
    // nor a row to move to.
    EXPECT_EQ(failureNumber([&] { rows->field("name"); }), 3021);
    EXPECT_EQ(failureNumber([&] { rows->moveNext(); }), 3021);
    // Opened afresh to have a current row again; at the end the unknown column could not be told
    // from the missing row, since even a valid name gives 3021 there.
    rows = openT();
    EXPECT_EQ(failureNumber([&] { rows->field("nosuch"); }), 3265);
}

TEST_F(SqliteDatabaseTest, CellsBecomeTheVariantTypesOfTheOldEngine) {
    // Column v has no declared type, so SQLite converts nothing and each value keeps the storage
    // class it was inserted with.
    createDatabase(dir_.path() / "types.db",
                   "CREATE TABLE V (v);"
                   "INSERT INTO V VALUES (7), (-32768), (32768), (70000), (5000000000), (2.5),"
                   "('text'), (NULL), (x'00ff');");
    auto rows =
        databases_.open((dir_.path() / "types.db").string())->openRecordset("SELECT V.* FROM V");
    // Integers take the smallest type that holds them: -32768 still fits 16 bits, 32768 is one too
    // many and becomes 32 bits, and 5000000000 exceeds the 32-bit maximum of 2147483647 and
    // becomes a double.
    const std::vector<Variant> expected = {Variant(std::int16_t{7}),
                                           Variant(std::int16_t{-32768}),
                                           Variant(std::int32_t{32768}),
                                           Variant(std::int32_t{70000}),
                                           Variant(5000000000.0),
                                           Variant(2.5),
                                           Variant("text"),
                                           Variant::null()};
    for (const Variant& value : expected) {
        SCOPED_TRACE(value.isNull() ? "Null" : value.toString());
        EXPECT_EQ(rows->field("v"), value);
        rows->moveNext();
    }
    // Nine rows were inserted and eight values compared, so the recordset now stands on the ninth,
    // x'00ff'.
    EXPECT_EQ(failureNumber([&] { rows->field("v"); }), 13);  // a BLOB
}

TEST_F(SqliteDatabaseTest, BookmarksFindRowsAgainInALaterConnection) {
    std::string second;
    {
        // The inner scope ends this recordset before the bookmark is used, so the bookmark has to
        // identify the row by itself and not by a position in an open query.
        auto rows = openT();
        rows->moveNext();
        second = rows->bookmark();
    }
    auto rows = openT();
    rows->setBookmark(second);
    EXPECT_EQ(rows->field("name"), Variant("two"));
    rows->move(1, second);
    EXPECT_EQ(rows->field("name"), Variant("three"));
    // The offset counts from the bookmark, not from the current row: the recordset stands on
    // "three", and -1 from "two" gives "one".
    rows->move(-1, second);
    EXPECT_EQ(rows->field("name"), Variant("one"));

    // Two rows on from the second of three lies past the end; the call fails and also leaves the
    // recordset at eof.
    EXPECT_EQ(failureNumber([&] { rows->move(2, second); }), 3021);
    EXPECT_TRUE(rows->eof());
    EXPECT_EQ(failureNumber([&] { rows->setBookmark("no bookmark"); }), 3159);
    EXPECT_EQ(failureNumber([&] { rows->setBookmark(""); }), 3159);

    execute(file_, "DELETE FROM T WHERE name = 'two'");
    // A well-formed bookmark whose row is gone gives 3167, unlike the 3159 for text that is no
    // bookmark.
    EXPECT_EQ(failureNumber([&] { openT()->setBookmark(second); }), 3167);
}

TEST_F(SqliteDatabaseTest, EditsStoreBoundValuesWithTheColumnsAffinity) {
    auto rows = openT();
    // Both setField and update need a preceding edit().
    EXPECT_EQ(failureNumber([&] { rows->setField("name", "x"); }), 3020);
    EXPECT_EQ(failureNumber([&] { rows->update(); }), 3020);

    rows->edit();
    rows->setField("ID", 7.0);
    rows->setField("name", "it's \"quoted\"; DROP TABLE T");
    // Widened to a double, 0.8f would be about 0.800000012; the cell is expected to read 0.8, so
    // the float has to be stored by its short decimal value.
    rows->setField("amount", 0.8f);
    rows->setField("note", Variant::null());
    // A column name is looked up among the table's columns and never becomes SQL text. The refusal
    // leaves the pending edit intact, as the update below stores the other fields.
    EXPECT_EQ(failureNumber([&] { rows->setField("name; DROP TABLE T", "x"); }), 3265);
    // Before update() the recordset already returns the pending value.
    EXPECT_EQ(rows->field("name"), Variant("it's \"quoted\"; DROP TABLE T"));
    rows->update();

    EXPECT_EQ(
        query(file_, "SELECT typeof(id), id, name, amount, typeof(note) FROM T WHERE rowid = 1"),
        (std::vector<std::vector<std::string>>{
            {"integer", "7", "it's \"quoted\"; DROP TABLE T", "0.8", "null"}}));
    // After the update the cell reads as the INTEGER column stored it, a 16-bit 7, not as the
    // double 7.0 that was set.
    EXPECT_EQ(rows->field("id"), Variant(std::int16_t{7}));

    // Moving away cancels an edit that was not stored.
    rows->edit();
    rows->setField("name", "lost");
    rows->moveNext();
    EXPECT_EQ(query(file_, "SELECT name FROM T WHERE rowid = 1")[0][0],
              "it's \"quoted\"; DROP TABLE T");
}

TEST_F(SqliteDatabaseTest, ColumnNamesAreQuotedAsIdentifiers) {
    createDatabase(dir_.path() / "odd.db",
                   "CREATE TABLE \"a b\" (\"we\"\"ird\" INTEGER);"
                   "INSERT INTO \"a b\" VALUES (1);");
    auto rows = databases_.open((dir_.path() / "odd.db").string())
                    ->openRecordset("SELECT [a b].* FROM [a b]");
    rows->edit();
    // The caller passes the bare name, we"ird in any case; the quote in it has to be doubled when
    // it goes into the UPDATE statement.
    rows->setField("WE\"IRD", 2);
    rows->update();
    EXPECT_EQ(query(dir_.path() / "odd.db", "SELECT * FROM \"a b\"")[0][0], "2");
}

TEST_F(SqliteDatabaseTest, AnEditOfARowDeletedMeanwhileFails) {
    auto rows = openT();
    const std::string first = rows->bookmark();
    rows->edit();
    rows->setField("name", "x");
    execute(file_, "DELETE FROM T WHERE rowid = 1");
    EXPECT_EQ(failureNumber([&] { rows->update(); }), 3167);
    // The failed update leaves the recordset on a row that no longer exists, so reading it fails
    // with 3167 too.
    EXPECT_EQ(failureNumber([&] { rows->field("name"); }), 3167);
    EXPECT_EQ(failureNumber([&] { rows->setBookmark(first); }), 3167);
    EXPECT_EQ(query(file_, "SELECT count(*) FROM T")[0][0], "2");
}

TEST_F(SqliteDatabaseTest, AnOpenQueryHoldsNoLock) {
    // A SELECT left half stepped would keep a shared lock, and in rollback-journal mode the other
    // connection could then not commit its UPDATE.
    auto rows = openT();
    rows->moveNext();
    execute(file_, "UPDATE T SET name = 'changed by another connection'");
    EXPECT_EQ(query(file_, "SELECT DISTINCT name FROM T"),
              (std::vector<std::vector<std::string>>{{"changed by another connection"}}));
}

TEST_F(SqliteDatabaseTest, TransactionsCommitOrRollBackTheirEdits) {
    auto db = open();
    auto rows = db->openRecordset("SELECT T.* FROM T");
    EXPECT_EQ(failureNumber([&] { db->commitTrans(); }), 3034);
    EXPECT_EQ(failureNumber([&] { db->rollback(); }), 3034);

    // Edits the current row, which stays the first because rows is never moved; the same recordset
    // goes on working after a rollback and a commit.
    auto rename = [&](const char* name) {
        rows->edit();
        rows->setField("name", name);
        rows->update();
    };
    db->beginTrans();
    rename("rolled back");
    db->rollback();
    EXPECT_EQ(query(file_, "SELECT name FROM T WHERE rowid = 1")[0][0], "one");

    db->beginTrans();
    rename("committed");
    db->commitTrans();
    EXPECT_EQ(query(file_, "SELECT name FROM T WHERE rowid = 1")[0][0], "committed");

    db->beginTrans();
    rename("never committed");
    // Closing the database with a transaction still open discards its edits, so the name committed
    // before remains.
    rows->close();
    db->close();
    EXPECT_EQ(query(file_, "SELECT name FROM T WHERE rowid = 1")[0][0], "committed");
}

TEST_F(SqliteDatabaseTest, AClosedDatabaseOrQueryRefusesFurtherUse) {
    auto db = open();
    auto rows = db->openRecordset("SELECT T.* FROM T");
    auto other = db->openRecordset("SELECT T.* FROM T");
    other->close();
    EXPECT_EQ(failureNumber([&] { other->eof(); }), 3420);
    // Here rows was not closed itself; closing its database is enough to make it refuse use.
    db->close();
    EXPECT_EQ(failureNumber([&] { rows->field("name"); }), 3420);
    EXPECT_EQ(failureNumber([&] { db->openRecordset("SELECT T.* FROM T"); }), 3420);
}

// Runs `work` in a child process that cannot write `dir` (as the user nobody when the test
// runs as root, whom permissions do not stop) and returns what it printed.
std::string runWhereDirectoryIsReadOnly(const fs::path& dir,
                                        const std::function<std::string()>& work) {
    // The child may run as another user, who needs execute permission on the parent directory to
    // reach dir at all.
    fs::permissions(dir.parent_path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The group is dropped first, because a process that has given up root may no longer
        // change its group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        // The child has its own copy of memory, so whatever work changes there is lost to the
        // parent; only the returned text crosses, through the pipe.
        const std::string said = work();
        if (::write(pipe[1], said.data(), said.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[256];
    // Reads until the child's end of the pipe closes, and before waiting for the child, which
    // could otherwise block on a full pipe and never exit. A child that fails early shows up as an
    // empty text.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Files can only be deleted from a writable directory, so the permission is restored for the
    // cleanup.
    fs::permissions(dir, fs::perms::owner_all);
    return said;
}

// A WAL database on a read-only file system: SQLite cannot create its shared-memory file
// there, so the database is read as it stands instead of refused.
TEST_F(SqliteDatabaseTest, AWalDatabaseIsReadWhereItsDirectoryCannotBeWritten) {
    const fs::path readOnly = dir_.path() / "read-only";
    createDatabase(readOnly / "wal.db",
                   "PRAGMA journal_mode = WAL; CREATE TABLE T (name TEXT);"
                   "INSERT INTO T VALUES ('one'), ('two');");
    // With the -shm file already present the child would not have to create it, and the case under
    // test would not arise.
    ASSERT_FALSE(fs::exists(readOnly / "wal.db-shm"));
    fs::permissions(readOnly / "wal.db", fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::others_read);
    const std::string said = runWhereDirectoryIsReadOnly(readOnly, [&] {
        std::string names;
        try {
            auto rows =
                databases_.open((readOnly / "wal.db").string())->openRecordset("SELECT T.* FROM T");
            // Kept because the loop runs to eof, and the edit below needs a current row again.
            const std::string first = rows->bookmark();
            for (; !rows->eof(); rows->moveNext()) names += rows->field("name").toString() + " ";
            rows->setBookmark(first);
            rows->edit();
            rows->setField("name", "changed");
            rows->update();
            return names + "written";
        } catch (const Failure& failure) {
            // The names read so far go in front of the error, so the expected text shows that both
            // rows were read before the write was refused.
            return names + failure.description + " (" + std::to_string(failure.number) + ")";
        }
    });
    EXPECT_EQ(said, "one two Cannot update. Database or object is read-only. (3027)");
}

}  // namespace
}  // namespace velkaro::testing
