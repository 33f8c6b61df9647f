// SPDX-License-Identifier: MIT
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

// Whether two control paths ("Selection.Fahne(2)", "selection.fahne(+2)") name the same
// control as a site finds its children: segment by segment, the bases compared ignoring
// case, the indices by value (none is -1); a segment whose index is no 16-bit integer names
// nothing.
bool sameControlPath(std::string_view a, std::string_view b);

}  // namespace velkaro
