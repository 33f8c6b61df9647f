// SPDX-License-Identifier: MIT
#include "runtime/services/variable_store.h"

#include "base/failure.h"

namespace velkaro::runtime {

// The variable's slot in values_ is written before the listeners are called, so a listener that
// reads the name back gets the new value. Slots are appended or overwritten, never erased here,
// which keeps the indexes in positions_ valid.
void VariableStore::write(const std::string& name, const Variant& value) {
    // The size is taken before the append below, so it is the index of the slot about to be
    // filled: the third distinct name gets 2.
    const auto [at, added] = positions_.try_emplace(name, values_.size());
    if (added) {
        values_.emplace_back(name, value);
    } else {
        values_[at->second].second = value;
    }
    // Listeners may unsubscribe while they are told: look each one up again before its call.
    std::vector<int> ids;
    for (const auto& [id, listener] : listeners_) {
        if (listener.name == name) ids.push_back(id);
    }
    // A listener subscribed during this round is not among the collected ids and hears only later
    // writes.
    for (int id : ids) {
        auto found = listeners_.find(id);
        if (found == listeners_.end()) continue;
        auto call = found->second.call;  // survives the listener's own unsubscribe
        call(value);
    }
}

Variant VariableStore::read(const std::string& name) {
    const auto at = positions_.find(name);
    if (at == positions_.end()) {
        throw Failure(kUnknownVariable, "Variable '" + name + "' does not exist", kVariablesSource);
    }
    return values_[at->second].second;
}

bool VariableStore::contains(const std::string& name) const {
    return positions_.contains(name);
}

int VariableStore::subscribe(const std::string& name,
                             std::function<void(const Variant&)> listener) {
    // Ids only rise, so the map's order is that of subscription.
    const int id = nextId_++;
    listeners_.emplace(id, Listener{name, std::move(listener)});
    return id;
}

void VariableStore::unsubscribe(int id) {
    listeners_.erase(id);
}

}  // namespace velkaro::runtime
