// SPDX-License-Identifier: MIT
#pragma once
// The host's process variables as the page reads and writes them: by name, as variants.
// Reading a variable that was never written fails as the host's variable service fails.

#include <string>
#include <vector>

#include "base/variant.h"
#include "host/platform.h"

namespace velkaro {

inline Variant readVariable(const std::string& name) {
    return host::platform().variables().read(name);
}

inline void writeVariable(const std::string& name, const Variant& value) {
    host::platform().variables().write(name, value);
}

// Writes them together, each one's failure into its `failure`: the machine's ones go to the
// machine in as few requests as it takes.
inline void writeVariables(std::vector<host::VariableWrite>& writes) {
    host::platform().variables().writeTogether(writes);
}

}  // namespace velkaro
