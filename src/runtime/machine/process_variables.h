// SPDX-License-Identifier: MIT
#pragma once
// The process-variable service that the page reaches: a variable bound to the machine is
// read from and written to the machine; every other one lives in the variable store, and
// what the page writes of those is retained across runs when the run keeps its state.

#include <optional>
#include <string>
#include <vector>

#include "base/variant.h"
#include "host/services.h"
#include "runtime/core/retained_variables.h"
#include "runtime/core/variable_store.h"
#include "runtime/machine/machine.h"

namespace velkaro::runtime {

class ProcessVariables : public host::VariableService {
  public:
    // `retained` and `machine` may be nullptr: nothing is retained, nothing bound. None is
    // owned.
    ProcessVariables(VariableStore& store, RetainedVariables* retained, machine::Machine* machine)
        : store_(store), retained_(retained), machine_(machine) {}

    // The page's write: to the machine (its Failure when it fails), or into the store and
    // then retained (a retained file that cannot be written is reported by the retained
    // variables; the store holds the value all the same).
    void write(const std::string& name, const Variant& value) override;
    // Each as write() would, the bound ones handed to the machine together.
    void writeTogether(std::vector<host::VariableWrite>& writes) override;
    // From the machine (its Failure when it fails), or from the store (Failure 5 for a
    // variable never written).
    Variant read(const std::string& name) override;
    // A write from outside the page (a script's `set`): to the machine, or into the store,
    // not retained.
    void set(const std::string& name, const Variant& value);
    // True when `name` is bound to the machine.
    bool bound(const std::string& name) const { return binding(name).has_value(); }

  private:
    std::optional<std::size_t> binding(const std::string& name) const;

    VariableStore& store_;
    RetainedVariables* retained_;
    machine::Machine* machine_;
};

}  // namespace velkaro::runtime
