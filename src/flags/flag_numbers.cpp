// SPDX-License-Identifier: MIT
#include "flags/flag_numbers.h"

#include "common/scaling.h"

namespace velkaro {

// HoleAufloesung must have run first, as it sets AufloesungText; at a width of 800, flag 7 gives
// "standard\flag_7_800.bmp".
std::string FahnenBildName(std::int16_t n) {
    return "standard\\flag_" + std::to_string(n) + "_" + Skalierung().AufloesungText + ".bmp";
}

std::string LeerBildName() {
    return "standard\\Empty_" + Skalierung().AufloesungText + ".gif";
}

std::string SprachTextSchluessel(std::int16_t n) {
    return "Language." + std::to_string(n);
}

}  // namespace velkaro
