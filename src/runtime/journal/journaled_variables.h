// SPDX-License-Identifier: MIT
#pragma once
// The page's writes of process variables, journaled: a write that changes a variable's
// value is recorded with the value before ("" for a variable that did not exist) and
// after, each as "TYPE VALUE". A change of type alone (Boolean false to Integer 0, Long
// 1033 to Integer 1033) is no change; a write that fails records nothing.

#include <optional>
#include <string>
#include <vector>

#include "host/services.h"
#include "runtime/journal/journal.h"

namespace velkaro::runtime {

class JournaledVariables : public host::VariableService {
  public:
    // Neither is owned; both must outlive this.
    JournaledVariables(host::VariableService& variables, Journal& journal)
        : variables_(variables), journal_(journal) {}

    void write(const std::string& name, const Variant& value) override;
    void writeTogether(std::vector<host::VariableWrite>& writes) override;
    Variant read(const std::string& name) override { return variables_.read(name); }

  private:
    // The value of `name` before a write, or nothing for a variable never written.
    std::optional<Variant> before(const std::string& name);
    // Records the write of `value` to `name` when it changed its value.
    void record(const std::string& name, const std::optional<Variant>& before,
                const Variant& value);

    host::VariableService& variables_;
    Journal& journal_;
};

}  // namespace velkaro::runtime
