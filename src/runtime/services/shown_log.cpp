// SPDX-License-Identifier: MIT
#include "runtime/services/shown_log.h"

namespace velkaro::runtime {

// Stores each item with the clock's time in a list of bounded length and then passes it to the
// listeners, whose rising ids make the map's order the order of adding.
void ShownLog::add(ShownKind kind, std::string text) {
    if (items_.size() == kKept) items_.pop_front();
    const ShownItem& item = items_.emplace_back(ShownItem{kind, std::move(text), clock_.now()});
    const auto listeners = listeners_;  // a listener may remove itself
    // The round runs over the copy, so a listener removed during it by another one is still called
    // this once.
    for (const auto& entry : listeners) entry.second(item);
}

int ShownLog::addListener(Listener listener) {
    const int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void ShownLog::removeListener(int id) {
    listeners_.erase(id);
}

}  // namespace velkaro::runtime
