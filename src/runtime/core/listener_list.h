// SPDX-License-Identifier: MIT
#pragma once
// The one list of listeners of the runtime. Listeners are told in the order they were
// added; a listener removed while the list is being told (by itself or by another) is not
// called after its removal, and one added meanwhile is first told at the next notification.

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace velkaro::runtime {

template <class... Args>
class ListenerList {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns the id that remove() takes.
    int add(Listener listener) {
        const int id = nextId_++;
        listeners_.emplace(id, std::move(listener));
        return id;
    }
    void remove(int id) { listeners_.erase(id); }
    bool empty() const { return listeners_.empty(); }

    void notify(Args... args) {
        notifyIf([](int) { return true; }, args...);
    }

    // Tells only the listeners whose id `selected` accepts.
    template <class Selected>
    void notifyIf(Selected selected, Args... args) {
        std::vector<int> ids;
        for (const auto& entry : listeners_) {
            if (selected(entry.first)) ids.push_back(entry.first);
        }
        for (const int id : ids) {
            const auto found = listeners_.find(id);
            if (found == listeners_.end()) continue;
            const Listener call = found->second;  // outlives the listener's own removal
            call(args...);
        }
    }

  private:
    std::map<int, Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace velkaro::runtime
