// SPDX-License-Identifier: MIT
#pragma once
// The definitions database seen from outside the page: a Databases service that forwards
// to another and, each time an edit or a checked write of a PRESET_DEFS row is stored (at
// the commit of its transaction, or at once without one), tells who asked which rows
// changed their Min, Max or Pass.

#include <functional>
#include <string>
#include <vector>

#include "host/database.h"
#include "runtime/fleet/shared_definition.h"

namespace velkaro::runtime::fleet {

struct StoredDefinition {
    std::string machineType;  // the row's machine_type as text
    DefinitionKey key;
    DefinitionValues values;  // as stored
};

class DefinitionObserver : public host::Databases {
  public:
    using Listener = std::function<void(const std::vector<StoredDefinition>& changed)>;

    // `target` is not owned and must outlive the observer and every database it opens.
    explicit DefinitionObserver(host::Databases& target) : target_(target) {}

    // Set (or cleared) at any time; databases opened earlier see the change.
    void setListener(Listener listener) { *listener_ = std::move(listener); }

    std::unique_ptr<host::Database> open(const std::string& fullPath) override;

  private:
    host::Databases& target_;
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
};

}  // namespace velkaro::runtime::fleet
