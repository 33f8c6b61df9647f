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

class Database {
  public:
    VELKARO_INTERFACE(Database);
    // Opens a query ("SELECT PRESET_DEFS.* FROM PRESET_DEFS"). Throws Failure.
    virtual std::unique_ptr<Recordset> openRecordset(const std::string& sql) = 0;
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
