// SPDX-License-Identifier: MIT
#pragma once
// The page's definitions as the fleet reads and writes them: through the component's
// table and its write-back, so that a received definition is stored as an engineer's edit
// is (the same rows, the same checks, the same reports) and the table the page holds
// agrees with the database.

#include <string>

#include "runtime/fleet/fleet_client.h"

namespace velkaro::app {

class ComponentDefinitions : public runtime::fleet::DefinitionStore {
  public:
    // The machine type of the page's own rows.
    static constexpr const char* kMachineType = "0";

    // `database` is project-relative ("Velkaro\Velkaro.mdb"); its rows of machine type 0
    // are the page's.
    explicit ComponentDefinitions(std::string database) : database_(std::move(database)) {}

    std::optional<runtime::fleet::DefinitionValues> read(
        const runtime::fleet::DefinitionKey& key) override;
    bool write(const runtime::fleet::DefinitionKey& key,
               const runtime::fleet::DefinitionValues& values) override;

    // The database observer's word that `key` was stored.
    void stored(const runtime::fleet::DefinitionKey& key);

  private:
    // The table row of `key`, loading the table when it holds none; -1 when the database
    // has none either.
    int rowOf(const runtime::fleet::DefinitionKey& key);

    std::string database_;
    std::optional<runtime::fleet::DefinitionKey> writing_;
    bool stored_ = false;
};

}  // namespace velkaro::app
