// SPDX-License-Identifier: MIT
#include "base/indexed_name.h"

#include <cmath>
#include <string>

#include "base/text.h"
#include "base/variant.h"

namespace velkaro {

// Splits at the first opening bracket. The base is a view into the caller's text, which must
// outlive the result. "Sollwert(8)" gives "Sollwert" and 8; "Sollwert(2.5)" sets hasIndex but
// leaves indexValid false.
IndexedName splitIndexedName(std::string_view name) {
    IndexedName result{name};
    const auto open = name.find('(');
    if (open == std::string_view::npos || name.empty() || name.back() != ')') return result;
    result.base = name.substr(0, open);
    result.hasIndex = true;
    double index = 0;
    const std::string text(name.substr(open + 1, name.size() - open - 2));
    // The range is tested before the cast, since converting a double that does not fit 16 bits is
    // undefined.
    if (parseNumber(text, index) && index == std::floor(index) && index >= INT16_MIN &&
        index <= INT16_MAX) {
        result.indexValid = true;
        result.index = static_cast<std::int16_t>(index);
    }
    return result;
}

bool sameControlPath(std::string_view a, std::string_view b) {
    while (true) {
        const std::size_t dotA = a.find('.');
        const std::size_t dotB = b.find('.');
        const IndexedName x = splitIndexedName(a.substr(0, dotA));
        const IndexedName y = splitIndexedName(b.substr(0, dotB));
        // A segment without brackets keeps index -1, so "Fahne" matches "Fahne(-1)".
        if ((x.hasIndex && !x.indexValid) || (y.hasIndex && !y.indexValid) || x.index != y.index ||
            !equalsIgnoringCase(x.base, y.base))
            return false;
        // The segments so far are equal; the paths match only if both end here, so "Selection"
        // differs from "Selection.Fahne(2)".
        if (dotA == std::string_view::npos || dotB == std::string_view::npos) return dotA == dotB;
        a.remove_prefix(dotA + 1);
        b.remove_prefix(dotB + 1);
    }
}

}  // namespace velkaro
