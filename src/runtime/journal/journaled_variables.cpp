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

std::optional<Variant> JournaledVariables::before(const std::string& name) {
    try {
        return variables_.read(name);
    } catch (const Failure&) {
        return std::nullopt;  // a variable written for the first time has no value before
    }
}

void JournaledVariables::record(const std::string& name, const std::optional<Variant>& before,
                                const Variant& value) {
    if (before && sameValue(*before, value)) return;
    journal_.record({"variable", name, before ? typedValueText(*before) : std::string(),
                     typedValueText(value)});
}

void JournaledVariables::write(const std::string& name, const Variant& value) {
    const std::optional<Variant> was = before(name);
    variables_.write(name, value);
    record(name, was, value);
}

void JournaledVariables::writeTogether(std::vector<host::VariableWrite>& writes) {
    std::vector<std::optional<Variant>> was;
    was.reserve(writes.size());
    for (const host::VariableWrite& each : writes) was.push_back(before(each.name));
    variables_.writeTogether(writes);
    for (std::size_t k = 0; k < writes.size(); ++k)
        if (!writes[k].failure) record(writes[k].name, was[k], writes[k].value);
}

}  // namespace velkaro::runtime
