// SPDX-License-Identifier: MIT
#pragma once
// The rows of one table as a query gives them: in the order of their identity (the rowid),
// perhaps restricted to those whose cells equal given texts.

#include <memory>
#include <string>
#include <vector>

#include "host/database.h"
#include "runtime/core/sqlite_statement.h"
#include "runtime/core/sqlite_table.h"

namespace velkaro::runtime::sqlite {

// A restriction of a query: the cells of `column` that equal `text` as the old engine
// compared a cell with a text (a numeric cell a text that is a number of its value, a text
// cell its own text with case, a null or BLOB cell nothing).
struct Equality {
    std::string column;
    std::string text;
};

// Opens the query on `table` of the connection and reads its first rows. Throws Failure.
std::unique_ptr<host::Recordset> openRecordset(std::shared_ptr<Connection> connection, Table table,
                                               std::vector<Equality> filter);

}  // namespace velkaro::runtime::sqlite
