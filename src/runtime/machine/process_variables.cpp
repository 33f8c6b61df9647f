// SPDX-License-Identifier: MIT
#include "runtime/machine/process_variables.h"

namespace velkaro::runtime {

// Routes each access by name: a name the machine binds goes to the machine, any other to the
// store, as do all names when there is no machine. Of the two single writes, only write() also
// hands the value to the retained variables; set() leaves them alone.
std::optional<std::size_t> ProcessVariables::binding(const std::string& name) const {
    return machine_ ? machine_->find(name) : std::nullopt;
}

void ProcessVariables::write(const std::string& name, const Variant& value) {
    if (const auto bound = binding(name)) {
        machine_->write(*bound, value);
        return;
    }
    store_.write(name, value);
    // Comes after the store, so a value whose store write throws is not retained.
    if (retained_) retained_->keep(name, value);
}

void ProcessVariables::writeTogether(std::vector<host::VariableWrite>& writes) {
    std::vector<machine::BoundWrite> bound;
    std::vector<host::VariableWrite*> of;  // the write of each bound one
    for (host::VariableWrite& each : writes) {
        if (const auto at = binding(each.name)) {
            bound.push_back({*at, each.value, std::nullopt});
            of.push_back(&each);
            continue;
        }
        // A failure stays with its own entry, so the remaining writes still go ahead.
        try {
            write(each.name, each.value);
        } catch (const Failure& failure) {
            each.failure = failure;
        }
    }
    if (bound.empty()) return;
    machine_->writeTogether(bound);
    // Both vectors grew in step: with A unbound and B bound, of[0] points to B.
    for (std::size_t k = 0; k < bound.size(); ++k) of[k]->failure = bound[k].failure;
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
