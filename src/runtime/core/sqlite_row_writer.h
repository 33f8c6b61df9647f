// SPDX-License-Identifier: MIT
#pragma once
// The runtime's checked writes of table rows (host::RowWriter): one UPDATE for each row,
// prepared once, whose condition holds the row's identity, key and the values the writer
// read, so that the check and the write are one statement. A search for a row that moved
// reads the table once into an indexed temporary copy of the writer's columns, which the
// writer's own writes keep current and any other change of the file makes anew.

#include <memory>
#include <string>
#include <vector>

#include "host/database.h"
#include "runtime/core/sqlite_statement.h"
#include "runtime/core/sqlite_table.h"

namespace velkaro::runtime::sqlite {

// A writer of `valueColumns` of `table`, checking `keyColumns`. Throws 3265 for a column the
// table lacks.
std::unique_ptr<host::RowWriter> openRowWriter(std::shared_ptr<Connection> connection,
                                               const Table& table,
                                               const std::vector<std::string>& keyColumns,
                                               const std::vector<std::string>& valueColumns);

}  // namespace velkaro::runtime::sqlite
