#pragma once
// Names as late binding and scripts write them: an element of an array or an indexed
// property named with its index in brackets ("Sollwert(8)", "TasteBild(3)"). Names compare
// with equalsIgnoringCase.

#include <cstdint>
#include <string_view>

namespace velkaro {

struct IndexedName {
    std::string_view base;    // "Sollwert"
    bool hasIndex = false;    // the name ends in brackets
    bool indexValid = false;  // ... holding a 16-bit integer
    std::int16_t index = -1;
};

IndexedName splitIndexedName(std::string_view name);

}  // namespace velkaro
