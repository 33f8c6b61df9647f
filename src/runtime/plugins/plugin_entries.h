// SPDX-License-Identifier: MIT
#pragma once
// The entry points of the runtime's plug-ins (runtime/assembly/plugins.h), each exported by its
// plug-in under its C name. The assembly takes their types from here; only the plug-in defines
// them.

#include <string>

#include "runtime/core/settings_file.h"
#include "runtime/fleet/fleet_settings.h"
#include "runtime/fleet/transport.h"
#include "runtime/machine/machine.h"

extern "C" {

// velkaro-modbus: the machine of the project's [Machine] and [Bindings] sections spoken to
// by Modbus TCP (nullptr when [Machine] names no Address) or Modbus RTU (nullptr without a
// Device), their faults told, connecting in a thread of its own. The caller owns it.
velkaro::runtime::machine::Machine* velkaro_connect_modbus_tcp(
    const velkaro::runtime::SettingsSection& machine,
    const velkaro::runtime::SettingsSection& bindings,
    velkaro::runtime::SettingsDiagnostics& diagnostics);
velkaro::runtime::machine::Machine* velkaro_connect_modbus_rtu(
    const velkaro::runtime::SettingsSection& machine,
    const velkaro::runtime::SettingsSection& bindings,
    velkaro::runtime::SettingsDiagnostics& diagnostics);

// velkaro-mosquitto: the line's transport to its broker over libmosquitto, `password`
// used for the login only. Throws std::runtime_error when libmosquitto cannot make a
// client or take the TLS files. The caller owns it.
velkaro::runtime::fleet::Transport* velkaro_mosquitto_transport(
    const velkaro::runtime::fleet::FleetSettings& settings, const std::string& password);
}
