// SPDX-License-Identifier: MIT
#pragma once
// A machine spoken to by Modbus TCP, as the machine interface sees it.

#include <memory>
#include <vector>

#include "runtime/core/settings_file.h"
#include "runtime/machine/machine.h"
#include "runtime/modbus/modbus_settings.h"

namespace velkaro::runtime::machine {

// The Modbus TCP machine of `settings` with its `bindings`: connects in a thread of its
// own at once and polls every bound register.
std::unique_ptr<Machine> connectModbusMachine(const MachineSettings& settings,
                                              std::vector<Binding> bindings);

// The machine that the project's [Machine] and [Bindings] sections describe, their faults
// told; nullptr when [Machine] names no Address.
std::unique_ptr<Machine> connectModbusTcp(const SettingsSection& machine,
                                          const SettingsSection& bindings,
                                          SettingsDiagnostics& diagnostics);

}  // namespace velkaro::runtime::machine
