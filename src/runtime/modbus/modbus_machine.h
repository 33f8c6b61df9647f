// SPDX-License-Identifier: MIT
#pragma once
// A machine spoken to by Modbus, TCP or RTU over a serial line, as the machine interface
// sees it.

#include <memory>
#include <vector>

#include "runtime/core/settings_file.h"
#include "runtime/machine/machine.h"
#include "runtime/modbus/modbus_settings.h"

namespace velkaro::runtime::machine {

// The Modbus machine of `settings` with its `bindings`: connects in a thread of its own at
// once and polls every bound register.
std::unique_ptr<Machine> connectModbusMachine(const MachineSettings& settings,
                                              std::vector<Binding> bindings);

// The machine that the project's [Machine] and [Bindings] sections describe, their faults
// told, spoken to by Modbus TCP (nullptr when [Machine] names no Address) or Modbus RTU
// (nullptr without a Device).
std::unique_ptr<Machine> connectModbusTcp(const SettingsSection& machine,
                                          const SettingsSection& bindings,
                                          SettingsDiagnostics& diagnostics);
std::unique_ptr<Machine> connectModbusRtu(const SettingsSection& machine,
                                          const SettingsSection& bindings,
                                          SettingsDiagnostics& diagnostics);

}  // namespace velkaro::runtime::machine
