// SPDX-License-Identifier: MIT
// The plug-in velkaro-modbus: Modbus TCP on a socket, Modbus RTU through Qt SerialBus.

#include "runtime/modbus/modbus_machine.h"
#include "runtime/plugins/plugin_entries.h"

// release() gives up ownership: the caller gets a bare pointer and has to delete the machine. An
// empty result comes out as null.
velkaro::runtime::machine::Machine* velkaro_connect_modbus_tcp(
    const velkaro::runtime::SettingsSection& machine,
    const velkaro::runtime::SettingsSection& bindings,
    velkaro::runtime::SettingsDiagnostics& diagnostics) {
    return velkaro::runtime::machine::connectModbusTcp(machine, bindings, diagnostics).release();
}

// Ownership passes to the caller as for TCP; only the connecting function differs, so both entries
// take the same sections and diagnostics.
velkaro::runtime::machine::Machine* velkaro_connect_modbus_rtu(
    const velkaro::runtime::SettingsSection& machine,
    const velkaro::runtime::SettingsSection& bindings,
    velkaro::runtime::SettingsDiagnostics& diagnostics) {
    return velkaro::runtime::machine::connectModbusRtu(machine, bindings, diagnostics).release();
}
