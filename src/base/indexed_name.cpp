#include "base/indexed_name.h"

#include <cmath>
#include <string>

#include "base/variant.h"

namespace velkaro {

IndexedName splitIndexedName(std::string_view name) {
    IndexedName result{name};
    const auto open = name.find('(');
    if (open == std::string_view::npos || name.empty() || name.back() != ')') return result;
    result.base = name.substr(0, open);
    result.hasIndex = true;
    double index = 0;
    const std::string text(name.substr(open + 1, name.size() - open - 2));
    if (parseNumber(text, index) && index == std::floor(index) && index >= INT16_MIN &&
        index <= INT16_MAX) {
        result.indexValid = true;
        result.index = static_cast<std::int16_t>(index);
    }
    return result;
}

}  // namespace velkaro
