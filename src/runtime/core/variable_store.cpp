// SPDX-License-Identifier: MIT
#include "runtime/core/variable_store.h"

#include "base/failure.h"

namespace velkaro::runtime {

// Keeps the values in a vector in the order of their first write, with a map from name to index
// for the lookups. write stores before it notifies, so a listener that reads the name gets the new
// value. The indexes hold only while no entry of values_ is removed or moved.
void VariableStore::write(const std::string& name, const Variant& value) {
    const auto [at, added] = positions_.try_emplace(name, values_.size());
    if (added) {
        values_.emplace_back(name, value);
    } else {
        values_[at->second].second = value;
    }
    listeners_.notifyIf([&](int id) { return subscribedNames_.at(id) == name; }, value);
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
    const int id = listeners_.add(std::move(listener));
    // write looks up each listener's name with at(), which throws for an unknown id, so every id
    // in listeners_ needs its entry here.
    subscribedNames_.emplace(id, name);
    return id;
}

void VariableStore::unsubscribe(int id) {
    listeners_.remove(id);
    subscribedNames_.erase(id);
}

}  // namespace velkaro::runtime
