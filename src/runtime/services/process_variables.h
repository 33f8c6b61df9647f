#pragma once
// The process-variable service that the page reaches: values live in the variable store,
// and what the page writes is retained across runs when the run keeps its state.

#include <string>

#include "base/variant.h"
#include "host/services.h"
#include "runtime/services/retained_variables.h"
#include "runtime/services/variable_store.h"

namespace velkaro::runtime {

class ProcessVariables : public host::VariableService {
  public:
    // `retained` may be nullptr: nothing is retained. Neither is owned.
    ProcessVariables(VariableStore& store, RetainedVariables* retained)
        : store_(store), retained_(retained) {}

    // The page's write: into the store, then retained. Throws the retained file's Failure
    // when it cannot be written (the store holds the value all the same).
    void write(const std::string& name, const Variant& value) override;
    // Throws Failure 5 for a variable never written.
    Variant read(const std::string& name) override;
    // A write from outside the page (a script's `set`): into the store, not retained.
    void set(const std::string& name, const Variant& value);

  private:
    VariableStore& store_;
    RetainedVariables* retained_;
};

}  // namespace velkaro::runtime
