// SPDX-License-Identifier: MIT
#pragma once
// The page's process variables with the access level as the login gives it: with
// [Access] Source=both, "Ch-1.intern<.passwort>" reads as the higher of the machine's level
// (what the variable holds) and the login's; every other read and write passes through.

#include "host/services.h"
#include "runtime/access/access_control.h"

namespace velkaro::runtime::access {

inline constexpr const char* kLevelVariable = "Ch-1.intern<.passwort>";

class LevelVariables : public host::VariableService {
  public:
    // Neither is owned; both must outlive this.
    LevelVariables(host::VariableService& variables, const AccessControl& access)
        : variables_(variables), access_(access) {}

    void write(const std::string& name, const Variant& value) override {
        variables_.write(name, value);
    }
    void writeTogether(std::vector<host::VariableWrite>& writes) override {
        variables_.writeTogether(writes);
    }
    // The machine's level as it reads, or its Failure when it cannot be read.
    Variant read(const std::string& name) override;

  private:
    host::VariableService& variables_;
    const AccessControl& access_;
};

}  // namespace velkaro::runtime::access
