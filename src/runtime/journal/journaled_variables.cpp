// SPDX-License-Identifier: MIT
#include "runtime/journal/journaled_variables.h"

#include <optional>

#include "runtime/core/typed_value.h"

namespace velkaro::runtime {

void JournaledVariables::write(const std::string& name, const Variant& value) {
    std::optional<std::string> before;
    try {
        before = typedValueText(variables_.read(name));
    } catch (const Failure&) {
        // A variable written for the first time has no value before.
    }
    variables_.write(name, value);
    const std::string after = typedValueText(value);
    if (before != after) journal_.record({"variable", name, before.value_or(""), after});
}

}  // namespace velkaro::runtime
