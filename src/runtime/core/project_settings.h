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
// (Empty and Null take none). The file's other sections configure other parts of the
// runtime, each of which takes its own (the line of panels [Fleet], the machine [Machine]
// and [Bindings]).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/variant.h"
#include "runtime/core/settings_file.h"

namespace velkaro::runtime {

inline constexpr const char* kProjectSettingsFile = "velkaro-project.ini";

enum class JournalPlace { StateDirectory, Project };

struct ProjectSettings {
    bool accessProtection = true;
    JournalPlace journal = JournalPlace::StateDirectory;
    // Process-variable defaults in the order of the file.
    std::vector<std::pair<std::string, Variant>> variables;

    // The lines of every section `name` (not case-sensitive) in the order of the file,
    // taken out of the settings; an empty section when the file has none. Call once for
    // each part's section, then tellUntaken().
    SettingsSection take(std::string_view name);
    // Tells each line of the sections that no part took as an unknown setting.
    void tellUntaken(SettingsDiagnostics& diagnostics) const;
    // Whether the file has a section `name`.
    bool has(std::string_view name) const;

    std::vector<SettingsSection> others;  // the sections not yet taken
};

// Reads the settings file of `diagnostics`; a missing file gives the defaults. Each malformed
// line is told and skipped, and so is a variable set a second time (its later value is
// taken).
ProjectSettings readProjectSettings(SettingsDiagnostics& diagnostics);

}  // namespace velkaro::runtime
