// SPDX-License-Identifier: MIT
#pragma once
// The page's stored definitions as the fleet names them: of each write-back the host tells
// of, the rows whose key, Min, Max or Pass changed are handed to the listener.

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/definition_writes.h"
#include "runtime/fleet/shared_definition.h"

namespace velkaro::runtime::fleet {

struct StoredDefinition {
    std::string machineType;  // the row's machine type as text
    DefinitionKey key;
    DefinitionValues values;  // as stored
};

class DefinitionObserver {
  public:
    using Listener = std::function<void(const std::vector<StoredDefinition>& changed)>;

    // Subscribes to `writes` for its lifetime; `writes` is not owned and must outlive it.
    explicit DefinitionObserver(DefinitionWrites& writes);
    ~DefinitionObserver();
    DefinitionObserver(const DefinitionObserver&) = delete;
    DefinitionObserver& operator=(const DefinitionObserver&) = delete;

    // Set (or cleared) at any time.
    void setListener(Listener listener) { listener_ = std::move(listener); }

  private:
    void written(const std::vector<host::DefinitionWrite>& all) const;

    DefinitionWrites& writes_;
    int subscription_;
    Listener listener_;
};

}  // namespace velkaro::runtime::fleet
