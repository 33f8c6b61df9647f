// SPDX-License-Identifier: MIT
#pragma once
// A window of the rows of an SQLite query: up to a fixed number of rows stepped into one
// compact store (numbers as they are, texts in one buffer, the store reused from window
// to window) and turned into Variants only when a cell is asked for.

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/variant.h"

namespace velkaro::runtime {

class SqliteRows {
  public:
    // Replaces the window with the next `limit` rows of `statement`: its first column is
    // the rowid, the other `columns` columns are the row's cells. True when `limit` rows
    // were read (more may follow). Throws what `step` throws.
    template <class Step>
    bool read(sqlite3_stmt* statement, std::size_t columns, std::size_t limit, Step&& step) {
        clear();
        columns_ = columns;
        while (rowids_.size() < limit && step(statement)) append(statement);
        return rowids_.size() == limit;
    }

    std::size_t size() const { return rowids_.size(); }
    sqlite3_int64 rowid(std::size_t position) const { return rowids_[position]; }
    // A cell as a Variant: INTEGER an Integer when it fits 16 bits, a Long when it fits 32,
    // else a Double; REAL a Double; TEXT a String; NULL Null. Throws Failure 13 (Type
    // mismatch) for a BLOB.
    Variant cell(std::size_t position, std::size_t column) const;

    // Replaces the cells of row `position` with the columns of the row that `statement`
    // stands on (its columns in the table's order, without the rowid).
    void replace(std::size_t position, sqlite3_stmt* statement);

    void clear();

  private:
    struct Cell {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;  // an INTEGER, or where a TEXT begins in texts_
        double real = 0;
        std::size_t textSize = 0;
    };

    void append(sqlite3_stmt* statement);
    Cell read(sqlite3_stmt* statement, int column);

    std::size_t columns_ = 0;
    std::vector<sqlite3_int64> rowids_;
    std::vector<Cell> cells_;  // row by row, columns_ to a row
    std::string texts_;
};

}  // namespace velkaro::runtime
