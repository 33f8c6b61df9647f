// SPDX-License-Identifier: MIT
#pragma once
// What a panel knows of each shared definition, kept in its state directory so that it
// survives a restart: the edit whose values the panel holds (the winner so far), the panel's
// own latest edit and whether the broker has acknowledged it, and the newest version seen
// from each panel (so that an edit already judged is not judged again when the broker hands
// out its retained messages anew).
//
// The file is an SQLite database with one row per setting and one per setting and panel
// seen, each written in place when it changes:
//
//     definitions(var_name, var_offset, winner, own, pending)    winner, own: payloads (JSON)
//     seen(var_name, var_offset, panel, wall, counter)
//     panel(token)                                               made with the ledger

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "runtime/fleet/hybrid_clock.h"
#include "runtime/fleet/shared_definition.h"

namespace velkaro::runtime::fleet {

struct LedgerEntry {
    std::optional<SharedDefinition> winner;
    std::optional<SharedDefinition> own;  // this panel's latest edit
    bool pending = false;                 // own is not yet acknowledged by the broker
    std::map<std::string, Version> seen;  // by panel; changed through Ledger::see

    Version version() const { return winner ? winner->version : Version{}; }
};

class Ledger {
  public:
    // The ledger kept at `path` ("" keeps it in memory only), made when missing. A file that
    // is no database, is damaged or holds a row that cannot be read is set aside as the first
    // free "<path>.damaged-<n>" and an empty ledger begins; setAside() then says so. Throws
    // std::runtime_error with the reason when no ledger can be kept at `path` at all. The
    // clock has observed every version the ledger holds.
    explicit Ledger(const std::string& path);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // The entry of `key`, or nullptr when the ledger has none.
    const LedgerEntry* find(const DefinitionKey& key) const;
    // The entry of `key` (made when missing) to be changed; save() writes it.
    LedgerEntry& change(const DefinitionKey& key);
    // Notes `version` as seen from its panel for `key` when it is newer than the one noted
    // before; save() writes it.
    void see(const DefinitionKey& key, const Version& version);

    const std::map<DefinitionKey, LedgerEntry>& entries() const { return entries_; }
    HybridClock& clock() { return clock_; }
    // The newest version among the definitions the panel holds.
    Version newest() const;
    // Why the file found at the start was set aside, naming it and where it went; "" when
    // it was read.
    const std::string& setAside() const { return setAside_; }
    // A random token made with the ledger and kept with it: the panel's presence names it, so
    // that another connection under the panel's identity (another machine, whose ledger is
    // another) is told apart. fresh() while the ledger was made in this run.
    const std::string& token() const { return token_; }
    bool fresh() const { return fresh_; }

    // Writes what changed since the last save in one transaction, durably. Throws Failure
    // when it cannot be written; the changes are then written with the next save().
    void save();

  private:
    struct Store;

    std::map<DefinitionKey, LedgerEntry> entries_;
    std::set<DefinitionKey> changed_;
    std::set<std::pair<DefinitionKey, std::string>> seenChanged_;
    HybridClock clock_;
    std::string setAside_;
    std::string token_;
    bool fresh_ = true;
    std::unique_ptr<Store> store_;  // none in memory
};

}  // namespace velkaro::runtime::fleet
