// SPDX-License-Identifier: MIT
#include "runtime/machine/machine.h"

namespace velkaro::runtime::machine {

// Turns a link state into text, and builds the single write on the batch one, so a protocol
// implements only writeTogether().
const char* linkName(Link link) {
    switch (link) {
        case Link::Connecting:
            return "connecting";
        case Link::Connected:
            return "connected";
        case Link::Unreachable:
            return "unreachable";
    }
    return "";
}

void Machine::write(std::size_t binding, const Variant& value) {
    std::vector<BoundWrite> one{{binding, value, std::nullopt}};
    writeTogether(one);
    // The batch reports failure in the entry; here it is thrown.
    if (one[0].failure) throw *one[0].failure;
}

}  // namespace velkaro::runtime::machine
