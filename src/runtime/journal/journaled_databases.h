// SPDX-License-Identifier: MIT
#pragma once
// The page's writes of database rows, journaled. An edit whose update changes a row is
// recorded with the row's changed columns before and after ("Flag 3" -> "Flag 7"); a row of
// PRESET_DEFS is a definition, named by its setting (var_name) and recorded with its Min,
// Max and Pass (and any other column that changed). Edits inside a transaction are recorded
// when it commits, and forgotten when it rolls back; a failing update records nothing.

#include "host/database.h"
#include "runtime/journal/journal.h"

namespace velkaro::runtime {

class JournaledDatabases : public host::Databases {
  public:
    // Neither is owned; both must outlive this and every database it opens.
    JournaledDatabases(host::Databases& databases, Journal& journal)
        : databases_(databases), journal_(journal) {}

    std::unique_ptr<host::Database> open(const std::string& fullPath) override;

  private:
    host::Databases& databases_;
    Journal& journal_;
};

}  // namespace velkaro::runtime
