// SPDX-License-Identifier: MIT
#pragma once
// The page's definition writes, journaled: each stored definition whose fields changed is a
// row of kind "definition", named by its setting and recorded with its Min, Max and Pass
// before and after (and any other field that changed), all rows of one write-back together.

#include "runtime/core/definition_writes.h"
#include "runtime/journal/journal.h"

namespace velkaro::runtime {

// The change a definition write makes; one of no kind when no field changed.
Change definitionChange(const host::DefinitionWrite& write);

class JournaledDefinitions {
  public:
    // Subscribes to `writes` for its lifetime; neither is owned, both must outlive it.
    JournaledDefinitions(DefinitionWrites& writes, Journal& journal);
    ~JournaledDefinitions();
    JournaledDefinitions(const JournaledDefinitions&) = delete;
    JournaledDefinitions& operator=(const JournaledDefinitions&) = delete;

  private:
    DefinitionWrites& writes_;
    int subscription_;
};

}  // namespace velkaro::runtime
