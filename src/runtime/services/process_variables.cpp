/*
 * Sends accesses to a bound variable to the machine and all others to the store, so a bound value
 * is neither stored nor retained here.
 */
#include "runtime/services/process_variables.h"

namespace velkaro::runtime {

void ProcessVariables::write(const std::string& name, const Variant& value) {
    if (bound(name)) {
        machine_->write(name, value);
        return;
    }
    store_.write(name, value);
    // Comes after the store write, so a failing keep() leaves the new value readable.
    if (retained_) retained_->keep(name, value);
}

Variant ProcessVariables::read(const std::string& name) {
    if (bound(name)) return machine_->read(name);
    return store_.read(name);
}

void ProcessVariables::set(const std::string& name, const Variant& value) {
    if (bound(name)) {
        machine_->write(name, value);
        return;
    }
    store_.write(name, value);
}

}  // namespace velkaro::runtime
