// SPDX-License-Identifier: MIT
#include "runtime/assembly/machine_protocols.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "runtime/modbus/modbus_machine.h"

namespace velkaro::runtime {

namespace {

using Connect = std::unique_ptr<machine::Machine> (*)(const SettingsSection&,
                                                      const SettingsSection&, SettingsDiagnostics&);

struct Protocol {
    const char* name;
    Connect connect;
};

constexpr Protocol kProtocols[] = {
    {"modbus-tcp", machine::connectModbusTcp},
    {"modbus-rtu", machine::connectModbusRtu},
};

}  // namespace

std::unique_ptr<machine::Machine> connectMachine(const SettingsSection& machine,
                                                 const SettingsSection& bindings,
                                                 SettingsDiagnostics& diagnostics) {
    std::string name = kProtocols[0].name;
    int line = 0;
    for (const SettingLine& setting : machine.lines) {
        if (!equalsIgnoringCase(setting.key, "Protocol")) continue;
        name = trimBlanksAndTabs(setting.value);
        line = setting.number;
    }
    const auto protocol = std::ranges::find_if(
        kProtocols, [&](const Protocol& p) { return equalsIgnoringCase(name, p.name); });
    if (protocol != std::end(kProtocols)) return protocol->connect(machine, bindings, diagnostics);
    std::string known;
    for (const Protocol& p : kProtocols) known += (known.empty() ? "" : ", ") + std::string(p.name);
    diagnostics.atLine(
        line, "unknown Protocol '" + name + "' (" + known + "); the variables stay unbound");
    return nullptr;
}

}  // namespace velkaro::runtime
