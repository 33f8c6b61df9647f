// SPDX-License-Identifier: MIT
#include "runtime/journal/journaled_variables.h"

#include <optional>

#include "runtime/core/typed_value.h"

namespace velkaro::runtime {

namespace {

bool numeric(const Variant& value) {
    switch (value.type()) {
        case VarType::Boolean:
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
            return true;
        default:
            return false;
    }
}

// The same value, perhaps of another type: numbers (and Booleans, True being -1) compare by
// their value, everything else by type and value.
bool sameValue(const Variant& a, const Variant& b) {
    if (numeric(a) && numeric(b)) return a.toDouble() == b.toDouble();
    return typedValueText(a) == typedValueText(b);
}

}  // namespace

void JournaledVariables::write(const std::string& name, const Variant& value) {
    std::optional<Variant> before;
    try {
        before = variables_.read(name);
    } catch (const Failure&) {
        // A variable written for the first time has no value before.
    }
    variables_.write(name, value);
    if (before && sameValue(*before, value)) return;
    journal_.record({"variable", name, before ? typedValueText(*before) : std::string(),
                     typedValueText(value)});
}

}  // namespace velkaro::runtime
