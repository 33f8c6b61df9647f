// SPDX-License-Identifier: MIT
#pragma once
// The HMI's process variables as the runtime keeps them.

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/variant.h"
#include "host/services.h"
#include "runtime/core/listener_list.h"

namespace velkaro::runtime {

// The source and number of the failure raised by reading an unknown variable.
inline constexpr const char* kVariablesSource = "VisiWin.Variables";
inline constexpr int kUnknownVariable = 5;

// Any name can be written; reading a name never written fails as an unknown variable does
// on the panel. Names are exact (case matters). Listeners hear every write of their name.
class VariableStore : public host::VariableService {
  public:
    // Stores the value and tells the name's listeners, in the order they subscribed.
    void write(const std::string& name, const Variant& value) override;
    // The value last written. Throws Failure 5 "Variable '<name>' does not exist"
    // (source "VisiWin.Variables") for a name never written.
    Variant read(const std::string& name) override;
    bool contains(const std::string& name) const;
    // Every variable in the order of its first write.
    const std::vector<std::pair<std::string, Variant>>& all() const { return values_; }

    // `listener` is called with the new value after every write of `name`. Returns the id
    // for unsubscribe(). A listener may unsubscribe itself or others while it is called.
    int subscribe(const std::string& name, std::function<void(const Variant&)> listener);
    void unsubscribe(int id);

  private:
    std::vector<std::pair<std::string, Variant>> values_;     // in order of first write
    std::unordered_map<std::string, std::size_t> positions_;  // into values_, by name
    ListenerList<const Variant&> listeners_;
    std::unordered_map<int, std::string> subscribedNames_;  // by listener id
};

}  // namespace velkaro::runtime
