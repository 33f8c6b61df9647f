// SPDX-License-Identifier: MIT
#include "runtime/core/shown_log.h"

namespace velkaro::runtime {

// Adds to a bounded log: at 500 items the oldest leaves first, then listeners get the stored item
// itself, its time already set.
void ShownLog::add(ShownKind kind, std::string text) {
    if (items_.size() == kKept) items_.pop_front();
    const ShownItem& item = items_.emplace_back(ShownItem{kind, std::move(text), clock_.now()});
    listeners_.notify(item);
}

int ShownLog::addListener(Listener listener) {
    return listeners_.add(std::move(listener));
}

void ShownLog::removeListener(int id) {
    listeners_.remove(id);
}

}  // namespace velkaro::runtime
