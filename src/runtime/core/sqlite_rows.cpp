// SPDX-License-Identifier: MIT
#include "runtime/core/sqlite_rows.h"

#include <cstdint>
#include <limits>

#include "base/failure.h"

namespace velkaro::runtime {

// Copies the rows of an SQLite statement into a flat store and makes a Variant of a single cell on
// demand. append and replace both go through read, which copies the value out of the statement, so
// that cell works after the statement has moved on. A cell lies at position * columns_ + column,
// so the caller keeps both indexes inside the window.
Variant SqliteRows::cell(std::size_t position, std::size_t column) const {
    const Cell& c = cells_[position * columns_ + column];
    switch (c.type) {
        case SQLITE_INTEGER:
            // The narrowest type wins: 300 becomes an Integer, 40000 a Long and 3000000000 a
            // Double.
            if (c.integer >= std::numeric_limits<std::int16_t>::min() &&
                c.integer <= std::numeric_limits<std::int16_t>::max())
                return Variant(static_cast<std::int16_t>(c.integer));
            if (c.integer >= std::numeric_limits<std::int32_t>::min() &&
                c.integer <= std::numeric_limits<std::int32_t>::max())
                return Variant(static_cast<std::int32_t>(c.integer));
            return Variant(static_cast<double>(c.integer));
        case SQLITE_FLOAT:
            return Variant(c.real);
        case SQLITE_TEXT:
            return Variant(texts_.substr(static_cast<std::size_t>(c.integer), c.textSize));
        case SQLITE_NULL:
            return Variant::null();
        default:
            throw Failure(13, "Type mismatch", "DAO.Recordset");
    }
}

// The statement's columns count from 0 here, where append's count from 1 behind the rowid. A
// replaced text leaves its old bytes in texts_ until clear, since read only adds to the buffer.
void SqliteRows::replace(std::size_t position, sqlite3_stmt* statement) {
    for (std::size_t column = 0; column < columns_; ++column)
        cells_[position * columns_ + column] = read(statement, static_cast<int>(column));
}

void SqliteRows::clear() {
    rowids_.clear();
    cells_.clear();
    texts_.clear();
}

void SqliteRows::append(sqlite3_stmt* statement) {
    rowids_.push_back(sqlite3_column_int64(statement, 0));
    for (std::size_t column = 1; column <= columns_; ++column)
        cells_.push_back(read(statement, static_cast<int>(column)));
}

SqliteRows::Cell SqliteRows::read(sqlite3_stmt* statement, int column) {
    // One call for the cell; the value's own accessors cost less than the statement's.
    sqlite3_value* value = sqlite3_column_value(statement, column);
    Cell c;
    c.type = sqlite3_value_type(value);
    switch (c.type) {
        case SQLITE_INTEGER:
            c.integer = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT: {
            const auto* text = sqlite3_value_text(value);
            // The offset is taken before the append: with 10 bytes held, "abc" gets offset 10 and
            // size 3.
            c.integer = static_cast<sqlite3_int64>(texts_.size());
            // The size is asked for after the text, because fetching the text may convert the
            // value and change its length.
            c.textSize = static_cast<std::size_t>(sqlite3_value_bytes(value));
            if (text != nullptr) {
                texts_.append(reinterpret_cast<const char*>(text), c.textSize);
            } else {
                c.textSize = 0;
            }
            break;
        }
        // A BLOB keeps its type alone, so the mismatch is raised when the cell is asked for and
        // not while the window is filled.
        default:
            break;
    }
    return c;
}

}  // namespace velkaro::runtime
