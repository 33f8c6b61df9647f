// SPDX-License-Identifier: MIT
#pragma once
// Databases as the component uses them: open a database file, open a query by SQL text,
// walk its rows, read and write columns by name, keep and return to bookmarks.

#include <memory>
#include <string>
#include <vector>

#include "base/variant.h"
#include "host/interface.h"

namespace velkaro::host {

// The rows of one query, with a current row.
class Recordset {
  public:
    VELKARO_INTERFACE(Recordset);
    // True when the current row lies after the last row (or the query has no rows).
    virtual bool eof() = 0;
    virtual void moveNext() = 0;
    // Moves `rows` rows on from the row at `bookmark`. Throws Failure when that row does not
    // exist (the current row is then undefined and eof() true).
    virtual void move(int rows, const std::string& bookmark) = 0;
    // The names of the query's columns, in order.
    virtual std::vector<std::string> columns() = 0;
    // The number of a column, by name (case-insensitive), for field(int). Throws Failure
    // for an unknown column.
    virtual int columnIndex(const std::string& column) = 0;
    // A column of the current row, by name (case-insensitive) or by its number. A null
    // cell is Null. Throws Failure for an unknown column or when there is no current row.
    virtual Variant field(const std::string& column) = 0;
    virtual Variant field(int column) = 0;
    // The current row's bookmark: an identity that finds the row again, also in a later
    // connection to the same table.
    virtual std::string bookmark() = 0;
    // Makes the row of `bookmark` current. Throws Failure when the row is gone.
    virtual void setBookmark(const std::string& bookmark) = 0;
    // Starts an edit of the current row; setField changes the edit, update stores it.
    virtual void edit() = 0;
    virtual void setField(const std::string& column, const Variant& value) = 0;
    virtual void update() = 0;
    virtual void close() = 0;
};

// Writes rows of one table, each only where it still holds what the writer read from it, so
// that a row renumbered or changed by someone else since is never overwritten. Cells compare
// as the column stores a value (7 written into an INTEGER column equals the Double 7.0).
class RowWriter {
  public:
    VELKARO_INTERFACE(RowWriter);
    enum class Outcome {
        Written,  // the row held `key` and `before`, and now holds `after`
        Changed,  // the row still holds `key` but other values: left as it is
        Missing,  // no row at the bookmark holds `key` (deleted or renumbered): nothing written
    };
    // Sets the value columns of the row at `bookmark` to `after` provided that its key
    // columns hold `key` and its value columns `before` (each in the order of the writer's
    // columns). Throws Failure when the row cannot be written (a full disk, say).
    virtual Outcome write(const std::string& bookmark, const std::vector<Variant>& key,
                          const std::vector<Variant>& before,
                          const std::vector<Variant>& after) = 0;
    // The bookmarks of the rows that hold `key` and `before`, in table order. Throws Failure.
    virtual std::vector<std::string> find(const std::vector<Variant>& key,
                                          const std::vector<Variant>& before) = 0;
};

class Database {
  public:
    VELKARO_INTERFACE(Database);
    // Opens a query: "SELECT T.* FROM T", whose rows may be restricted by equalities with
    // texts given as parameters, one for each "?" in order:
    // "SELECT T.* FROM T WHERE kind = ? AND name = ?".
    // Throws Failure.
    virtual std::unique_ptr<Recordset> openRecordset(
        const std::string& sql, const std::vector<std::string>& parameters = {}) = 0;
    // A checked writer of `valueColumns` of `table`, which finds each row by bookmark and
    // `keyColumns`. Throws Failure for an unknown table or column.
    virtual std::unique_ptr<RowWriter> openRowWriter(
        const std::string& table, const std::vector<std::string>& keyColumns,
        const std::vector<std::string>& valueColumns) = 0;
    // Groups the following edits into one transaction.
    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollback() = 0;
    virtual void close() = 0;
};

class Databases {
  public:
    VELKARO_INTERFACE(Databases);
    // Opens the database file at `fullPath`. Throws Failure when it is missing or no
    // database of the runtime's format.
    virtual std::unique_ptr<Database> open(const std::string& fullPath) = 0;
};

}  // namespace velkaro::host
