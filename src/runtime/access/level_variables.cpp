// SPDX-License-Identifier: MIT
#include "runtime/access/level_variables.h"

#include <algorithm>

namespace velkaro::runtime::access {

Variant LevelVariables::read(const std::string& name) {
    Variant value = variables_.read(name);
    if (access_.settings().source != LevelSource::Both || name != kLevelVariable) return value;
    const std::int16_t machine = value.toInteger();
    // With the machine at 2, a login level of 3 reads as 3 and one of 0 as 2. The cast gives
    // std::max two equal types.
    return Variant(std::max(machine, static_cast<std::int16_t>(access_.loginLevel())));
}

}  // namespace velkaro::runtime::access
