// SPDX-License-Identifier: MIT
#pragma once
// The host's observer of the page's definition writes: each write-back the page tells of
// is handed to every part of the runtime that follows the definitions (the journal, the
// line of panels), in the order they subscribed.

#include <vector>

#include "host/definition_observer.h"
#include "runtime/core/listener_list.h"

namespace velkaro::runtime {

class DefinitionWrites : public host::DefinitionObserver {
  public:
    using Listener = ListenerList<const std::vector<host::DefinitionWrite>&>::Listener;

    // Returns the id that unsubscribe() takes.
    int subscribe(Listener listener) { return listeners_.add(std::move(listener)); }
    void unsubscribe(int id) { listeners_.remove(id); }

    void definitionsWritten(const std::vector<host::DefinitionWrite>& written) override {
        listeners_.notify(written);
    }

  private:
    ListenerList<const std::vector<host::DefinitionWrite>&> listeners_;
};

}  // namespace velkaro::runtime
