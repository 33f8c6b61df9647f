// SPDX-License-Identifier: MIT
#pragma once
// A table as the runtime's queries and writers address it: its name as the schema spells
// it, its columns, and the name under which its rows' own identity (the rowid, which the
// bookmarks carry) is reached where a column may be called "rowid" too.

#include <sqlite3.h>

#include <string>
#include <vector>

namespace velkaro::runtime::sqlite {

struct Table {
    std::string name;                  // as the schema spells it
    std::string quoted;                // the name quoted for SQL
    std::string identity;              // "rowid", "_rowid_" or "oid": the first no column takes
    std::vector<std::string> columns;  // in the table's order

    // The schema's spelling of `column` (found without regard to case). Throws 3265.
    const std::string& column(const std::string& column) const;
};

// Looks up `table` (without regard to case) in the database. Throws 3078 for no such table
// and 3000 for a table whose rows have no identity that its columns leave free (columns
// named rowid, _rowid_ and oid, or a table WITHOUT ROWID).
Table openTable(sqlite3* db, const std::string& table, const char* source);

// Checks the table's pages (PRAGMA quick_check) when its file is first read or has changed
// since they were last found sound, so that a damaged file is refused rather than read as
// empty rows. Throws 3049 for a damaged table.
void checkPages(sqlite3* db, const Table& table, const char* source);

}  // namespace velkaro::runtime::sqlite
