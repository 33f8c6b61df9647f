// SPDX-License-Identifier: MIT
#include "runtime/machine/process_variables.h"

namespace velkaro::runtime {

std::optional<std::size_t> ProcessVariables::binding(const std::string& name) const {
    return machine_ ? machine_->find(name) : std::nullopt;
}

void ProcessVariables::write(const std::string& name, const Variant& value) {
    if (const auto bound = binding(name)) {
        machine_->write(*bound, value);
        return;
    }
    store_.write(name, value);
    if (retained_) retained_->keep(name, value);
}

Variant ProcessVariables::read(const std::string& name) {
    if (const auto bound = binding(name)) return machine_->read(*bound);
    return store_.read(name);
}

void ProcessVariables::set(const std::string& name, const Variant& value) {
    if (const auto bound = binding(name)) {
        machine_->write(*bound, value);
        return;
    }
    store_.write(name, value);
}

}  // namespace velkaro::runtime
