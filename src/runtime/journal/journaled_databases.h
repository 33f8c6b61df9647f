// SPDX-License-Identifier: MIT
#pragma once
// The page's edits of database rows, journaled: an edit whose update changes a row is
// recorded with the row's changed columns before and after ("Flag 3" -> "Flag 7"). Edits
// inside a transaction are recorded when it commits, and forgotten when it rolls back; a
// failing update records nothing. The page's checked writes (its definitions) pass
// unrecorded: the journal hears of them from the host (journaled_definitions.h).

#include "host/database_wrappers.h"
#include "runtime/journal/journal.h"

namespace velkaro::runtime {

class JournaledDatabases : public host::DatabasesWrapper {
  public:
    // Neither is owned; both must outlive this and every database it opens.
    JournaledDatabases(host::Databases& databases, Journal& journal)
        : DatabasesWrapper(databases), journal_(journal) {}

    std::unique_ptr<host::Database> open(const std::string& fullPath) override;

  private:
    Journal& journal_;
};

}  // namespace velkaro::runtime
