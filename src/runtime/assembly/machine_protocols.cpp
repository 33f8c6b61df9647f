// SPDX-License-Identifier: MIT
#include "runtime/assembly/machine_protocols.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/text.h"
#include "runtime/assembly/plugins.h"
#include "runtime/plugins/plugin_entries.h"

namespace velkaro::runtime {

namespace {

using Connect = decltype(velkaro_connect_modbus_tcp);

// Each protocol is the entry point of its plug-in, loaded when a project names it.
struct Protocol {
    // Compared without regard to case, and listed in the message about an unknown protocol.
    const char* name;
    const char* plugin;
    const char* entry;
};

// The first row is the default when [Machine] has no Protocol line, so the order matters. Every
// entry point listed here must have the signature of Connect, because the lookup casts each symbol
// to that one type.
constexpr Protocol kProtocols[] = {
    {"modbus-tcp", "velkaro-modbus", "velkaro_connect_modbus_tcp"},
    {"modbus-rtu", "velkaro-modbus", "velkaro_connect_modbus_rtu"},
};

}  // namespace

std::unique_ptr<machine::Machine> connectMachine(const SettingsSection& machine,
                                                 const SettingsSection& bindings,
                                                 SettingsDiagnostics& diagnostics) {
    std::string name = kProtocols[0].name;
    // Stays 0 while the default applies, which later tells whether a message can point at a line.
    int line = 0;
    // The loop runs to the end, so the last of several Protocol lines wins. An empty value
    // replaces the default too and ends up as an unknown protocol.
    for (const SettingLine& setting : machine.lines) {
        if (!equalsIgnoringCase(setting.key, "Protocol")) continue;
        name = trimBlanksAndTabs(setting.value);
        line = setting.number;
    }
    const auto protocol = std::ranges::find_if(
        kProtocols, [&](const Protocol& p) { return equalsIgnoringCase(name, p.name); });
    if (protocol != std::end(kProtocols)) {
        Connect* connect = nullptr;
        try {
            connect = pluginFunction<Connect>(protocol->plugin, protocol->entry);
        } catch (const std::runtime_error& e) {
            const std::string reason = "the protocol " + name + " cannot be loaded (" + e.what() +
                                       "); the variables stay unbound";
            // A default protocol has no line of its own to blame, so the message names the section
            // instead.
            if (line > 0)
                diagnostics.atLine(line, reason);
            else
                diagnostics.aboutFile("[Machine]: " + reason);
            return nullptr;
        }
        return std::unique_ptr<machine::Machine>(connect(machine, bindings, diagnostics));
    }
    std::string known;
    for (const Protocol& p : kProtocols) known += (known.empty() ? "" : ", ") + std::string(p.name);
    // The default name is in the table, so this point is reached only with a name read from a
    // Protocol line, and the line number is that line's.
    diagnostics.atLine(
        line, "unknown Protocol '" + name + "' (" + known + "); the variables stay unbound");
    return nullptr;
}

}  // namespace velkaro::runtime
