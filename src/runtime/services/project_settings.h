// SPDX-License-Identifier: MIT
#pragma once
// The runtime's settings of an HMI project, from "velkaro-project.ini" at the project root:
//
//     [Project]
//     AccessProtection=true            ; or false; true when missing
//     Journal=state                    ; or project: where the journal of changes lies
//     [Variables]
//     parameter<.aufloesung>=Integer 1024
//     Ch-1.intern<.ocxname>=String Velkaro
//
// A variable line is NAME=TYPE VALUE with TYPE one of Integer, Long, Single, Double,
// String, Boolean, Byte, Date, Empty, Null and VALUE written as the automation prints it
// (Empty and Null take none). Blank lines and lines beginning with ";" or "#" are ignored.
// [Machine] and [Bindings] bind variables to a Modbus TCP device (machine_settings.h).

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/variant.h"
#include "runtime/services/fleet/fleet_settings.h"
#include "runtime/services/machine/machine_settings.h"

namespace velkaro::runtime {

inline constexpr const char* kProjectSettingsFile = "velkaro-project.ini";

enum class JournalPlace { StateDirectory, Project };

struct ProjectSettings {
    bool accessProtection = true;
    JournalPlace journal = JournalPlace::StateDirectory;
    // Process-variable defaults in the order of the file.
    std::vector<std::pair<std::string, Variant>> variables;
    // [Fleet], when the file has that section (fleet/fleet_settings.h); not yet completed.
    std::optional<fleet::FleetSettings> fleet;
    // The device of [Machine], when it has an Address, and the variables bound to it.
    std::optional<machine::MachineSettings> machine;
    std::vector<machine::Binding> bindings;
};

// Reads the settings file at `path`; a missing file gives the defaults. Each malformed line
// is reported on `diagnostics` as "FILE:LINE: reason" and skipped, and so is a variable set
// a second time (its later value is taken); after 20 such reports only their count follows.
ProjectSettings readProjectSettings(const std::string& path, std::ostream& diagnostics);

// The value of a variable line's "TYPE VALUE", or throws std::invalid_argument with the
// reason.
Variant parseTypedValue(const std::string& typeAndValue);
// The "TYPE VALUE" text that parseTypedValue reads back as `value` ("Integer 1031",
// "Boolean true", "String a b", "Null"), as `print var` shows it.
std::string typedValueText(const Variant& value);

}  // namespace velkaro::runtime
