// SPDX-License-Identifier: MIT
#pragma once
// The one table of the protocols a machine is spoken to by: [Machine] Protocol= names one
// (modbus-tcp when it is missing), its plug-in (plugins.h) is loaded, and its folder reads
// the rest of [Machine] and the [Bindings].

#include <memory>

#include "runtime/core/settings_file.h"
#include "runtime/machine/machine.h"

namespace velkaro::runtime {

// The machine of the project's [Machine] and [Bindings] sections, connecting in a thread of
// its own; nullptr, with the reason told, when the sections name none that can run or its
// plug-in cannot be loaded.
std::unique_ptr<machine::Machine> connectMachine(const SettingsSection& machine,
                                                 const SettingsSection& bindings,
                                                 SettingsDiagnostics& diagnostics);

}  // namespace velkaro::runtime
