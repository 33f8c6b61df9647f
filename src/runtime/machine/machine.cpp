// SPDX-License-Identifier: MIT
#include "runtime/machine/machine.h"

namespace velkaro::runtime::machine {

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

}  // namespace velkaro::runtime::machine
