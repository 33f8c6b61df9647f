// SPDX-License-Identifier: MIT
#pragma once
// What a run has put before the operator or the engineer, in order: its error reports, the
// page's message boxes and the runtime's notices, each with the run's time. The desk
// preview lists them and follows the log as it grows.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "host/services.h"
#include "runtime/core/listener_list.h"

namespace velkaro::runtime {

enum class ShownKind { ErrorReport, MessageBox, Notice };

struct ShownItem {
    ShownKind kind = ShownKind::ErrorReport;
    std::string text;
    host::DateTime time;  // the run's clock
};

// Keeps the most recent kKept items.
class ShownLog {
  public:
    static constexpr std::size_t kKept = 500;
    using Listener = std::function<void(const ShownItem&)>;

    // `clock` gives each item its time; it must outlive the log.
    explicit ShownLog(host::SystemClock& clock) : clock_(clock) {}

    // Keeps the item and tells every listener, in the order they were added.
    void add(ShownKind kind, std::string text);
    const std::deque<ShownItem>& items() const { return items_; }

    int addListener(Listener listener);
    void removeListener(int id);

  private:
    host::SystemClock& clock_;
    std::deque<ShownItem> items_;
    ListenerList<const ShownItem&> listeners_;
};

}  // namespace velkaro::runtime
