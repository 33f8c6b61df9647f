// SPDX-License-Identifier: MIT
#pragma once
// What a panel knows of each shared definition, kept in its state directory so that it
// survives a restart: the edit whose values the panel holds (the winner so far), whether
// that edit is the panel's own and not yet acknowledged by the broker, and the newest
// version seen from each panel (so that an edit already judged is not judged again when
// the broker hands out its retained messages anew).

#include <map>
#include <optional>
#include <string>

#include "runtime/fleet/hybrid_clock.h"
#include "runtime/fleet/shared_definition.h"

namespace velkaro::runtime::fleet {

struct LedgerEntry {
    std::optional<SharedDefinition> winner;
    bool pending = false;  // winner is this panel's edit, not yet acknowledged
    std::map<std::string, Version> seen;

    Version version() const { return winner ? winner->version : Version{}; }
};

class Ledger {
  public:
    // The ledger kept at `path` ("" keeps it in memory only). A missing file is an empty
    // ledger; an unreadable or damaged one throws std::runtime_error with the reason.
    explicit Ledger(std::string path);

    LedgerEntry& entry(const DefinitionKey& key) { return entries_[key]; }
    const std::map<DefinitionKey, LedgerEntry>& entries() const { return entries_; }
    HybridClock& clock() { return clock_; }
    // The newest version among the definitions the panel holds.
    Version newest() const;

    // Writes the ledger crash-safely. Throws Failure when it cannot be written.
    void save() const;

  private:
    std::string path_;
    std::map<DefinitionKey, LedgerEntry> entries_;
    HybridClock clock_;
};

}  // namespace velkaro::runtime::fleet
