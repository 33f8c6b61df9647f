// SPDX-License-Identifier: MIT
#pragma once
// The runtime's databases: SQLite files in place of the Jet databases that the component
// reads and writes, with the behaviour the component relies on (queries on one table, rows
// found again by bookmark, edits stored one row at a time or in a transaction).
//
// Format: each table the component reads is an ordinary SQLite rowid table with the
// columns it names. A row's identity is its rowid, reached under the first of the names
// rowid, _rowid_ and oid that no column of the table takes; a table whose columns take all
// three, or one WITHOUT ROWID, is refused (3000). Opening a query checks its table's pages
// (PRAGMA quick_check) when the file is first read or has changed since its pages were last
// found sound, so that a damaged file is refused rather than read as empty rows. A
// transaction takes the write lock when it begins. A query reads its table's rows, in rowid
// order, when it is opened, and holds no lock while it stays open; an edit is stored at once
// (or at the commit of its transaction). A row's bookmark is its rowid as decimal text, so it
// finds the row again in any later connection to the same file. A row writer's write is one
// UPDATE whose condition holds the row's identity, key and values as read.
//
// A query's "WHERE <column> = ?" compares each cell with its text parameter as the old
// engine did: a numeric cell equals a text that is a number of its value, a text cell its
// own text (case counts), a null or BLOB cell nothing.
//
// Values read: an INTEGER cell is an Integer when it fits 16 bits, a Long when it fits 32
// bits, else a Double; REAL is a Double, TEXT a String, NULL is Null. A BLOB cell is refused
// (Failure 13) when it is read; the other cells of its row read normally.
//
// Values written are bound as parameters: Empty and Null as NULL, Integer, Long, Byte and
// Boolean (True is -1) as integers, Double as a real, Single as the real of its shortest
// decimal text (Single 0.8 stores 0.8), String as text, Date as "YYYY-MM-DD hh:mm:ss". The
// column's declared type then applies SQLite's affinity (Double 7 written into an INTEGER
// column stores the integer 7; text that is no number stays text).
//
// Failures (number, description, source):
//   3024 "Could not find file '<path>'."                        DAO.Workspace  missing file
//   3343 "Unrecognized database format '<path>'."              DAO.Workspace  not SQLite
//   3049 "Cannot open database '<path>'. It may not be a database that your application
//        recognizes, or the file may be corrupt."            DAO.Database   damaged table
//   3001 "Invalid argument."                                   DAO.Database   other SQL
//   3078 "The database engine cannot find the input table or query '<T>'. ..."  DAO.Database
//   3061 "Too few parameters. Expected <n>."                     DAO.Database   a "?" unbound
//   3034 "You tried to commit or rollback a transaction without first beginning a
//        transaction."                                         DAO.Database
//   3021 "No current record."                                  DAO.Recordset
//   3265 "Item not found in this collection."                  DAO.Recordset  unknown column
//   3020 "Update or CancelUpdate without AddNew or Edit."      DAO.Recordset
//   3159 "Not a valid bookmark."                               DAO.Recordset
//   3167 "Record is deleted."                                  DAO.Recordset
//     13 "Type mismatch"                                       DAO.Recordset  BLOB cell
//   3420 "Object invalid or no longer set."                    a closed database or query
//   3027 "Cannot update. Database or object is read-only."     (read-only file)
//   3218 "Could not update; currently locked."                 (locked by another process)
//   3026 "Not enough space on disk."                           (a full disk)
//   3000 "The rows of table '<T>' cannot be told apart: ..."  DAO.Database   no free row identity
//   3000 SQLite's own message                                  any other SQLite failure

#include <memory>
#include <string>

#include "host/database.h"
#include "runtime/core/sqlite_file.h"

namespace velkaro::runtime {

class SqliteDatabases : public host::Databases {
  public:
    explicit SqliteDatabases(int busyTimeoutMs = kSqliteBusyTimeoutMs)
        : busyTimeoutMs_(busyTimeoutMs) {}

    // Opens the SQLite file at `fullPath` for reading and writing (read only when the file
    // is write-protected, immutable where a WAL database's directory cannot be written: see
    // openSqliteFile). Never creates a file: a missing file, or one that is no normal file
    // (a FIFO, a device, a directory), fails with 3024, a file that is no SQLite database
    // with 3343.
    //
    // The database accepts the queries "SELECT <T>.* FROM <T>" and "SELECT * FROM <T>" (T
    // bare, in [brackets] or in "quotes", any letter case), each perhaps followed by
    // "WHERE <column> = ? AND ..."; transactions do not nest. Closing
    // a database rolls back a transaction still open. The database and its queries close
    // when they are destroyed.
    std::unique_ptr<host::Database> open(const std::string& fullPath) override;

  private:
    int busyTimeoutMs_;
};

}  // namespace velkaro::runtime
