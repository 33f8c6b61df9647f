// SPDX-License-Identifier: MIT
#include "base/registration.h"

namespace velkaro {

namespace {

// Collects binding functions and replays them in order into a fresh Registry. The function-local
// static exists by the first registration, even one made during static initialisation.
std::vector<std::function<void(Registry&)>>& componentParts() {
    static std::vector<std::function<void(Registry&)>> parts;
    return parts;
}

}  // namespace

bool registerComponent(std::function<void(Registry& names)> bind) {
    componentParts().push_back(std::move(bind));
    return true;
}

Registry componentNames() {
    Registry names;
    for (const auto& bind : componentParts()) bind(names);
    return names;
}

}  // namespace velkaro
