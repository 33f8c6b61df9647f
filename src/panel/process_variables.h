#pragma once
// The host's process variables as the page reads them: by name, giving a variant. Reading
// a variable that was never written fails as the host's variable service fails.

#include <string>

#include "base/variant.h"
#include "host/platform.h"

namespace velkaro {

inline Variant readVariable(const std::string& name) {
    return host::platform().variables().read(name);
}

}  // namespace velkaro
