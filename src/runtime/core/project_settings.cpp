// SPDX-License-Identifier: MIT
#include "runtime/core/project_settings.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "base/failure.h"
#include "base/text.h"
#include "runtime/core/typed_value.h"

namespace velkaro::runtime {

namespace {

// Turns the sections of the settings file into ProjectSettings. [Project] and [Variables] are
// interpreted here, line by line, and a bad line is refused by throwing std::invalid_argument from
// the reader given to readSection. All other sections wait in others until a part of the runtime
// fetches its own with take. tellUntaken reports whatever is still there, so it must run after the
// last take.
void readProjectLine(ProjectSettings& settings, const SettingLine& line) {
    const std::string_view value = trimBlanksAndTabs(line.value);
    if (equalsIgnoringCase(line.key, "AccessProtection")) {
        const std::optional<bool> on = parseBooleanWord(value);
        if (!on) throw std::invalid_argument("AccessProtection is neither true nor false");
        settings.accessProtection = *on;
    } else if (equalsIgnoringCase(line.key, "Journal")) {
        if (equalsIgnoringCase(value, "project")) {
            settings.journal = JournalPlace::Project;
        } else if (!equalsIgnoringCase(value, "state")) {
            throw std::invalid_argument("Journal is neither state nor project");
        }
    } else {
        throw std::invalid_argument("unknown setting '" + line.key + "' in [Project]");
    }
}

}  // namespace

ProjectSettings readProjectSettings(SettingsDiagnostics& diagnostics) {
    ProjectSettings settings;
    std::map<std::string, int> variableLines;  // the line that set each variable first
    for (SettingsSection& section : readSettingsFile(diagnostics)) {
        if (equalsIgnoringCase(section.name, "Project")) {
            readSection(section, diagnostics,
                        [&](const SettingLine& line) { readProjectLine(settings, line); });
        } else if (equalsIgnoringCase(section.name, "Variables")) {
            readSection(section, diagnostics, [&](const SettingLine& line) {
                try {
                    // The value is parsed before anything is added, so a refused line leaves no
                    // entry. A variable set twice keeps both entries, in the order of the file.
                    settings.variables.emplace_back(
                        line.key, parseTypedValue(std::string(trimBlanksAndTabs(line.value))));
                } catch (const std::invalid_argument& refused) {
                    // The parser sees only the value, so the variable's name is put in front of
                    // its message here.
                    throw std::invalid_argument(line.key + ": " + refused.what());
                }
                if (const auto [first, isNew] = variableLines.emplace(line.key, line.number);
                    !isNew)
                    throw std::invalid_argument(line.key + ": set again (first on line " +
                                                std::to_string(first->second) +
                                                "); this later value is taken");
            });
        } else {
            settings.others.push_back(std::move(section));
        }
    }
    return settings;
}

// Sections that repeat the name are joined into one, which carries the caller's spelling. A second
// call for the same name finds nothing left and gives an empty section.
SettingsSection ProjectSettings::take(std::string_view name) {
    SettingsSection taken{std::string(name), {}};
    std::erase_if(others, [&](SettingsSection& section) {
        if (!equalsIgnoringCase(section.name, name)) return false;
        // The lines are copied out before erase_if drops the section.
        taken.lines.insert(taken.lines.end(), section.lines.begin(), section.lines.end());
        return true;
    });
    return taken;
}

// Looks only among the sections not yet taken, so ask before take; [Project] and [Variables] are
// not among them.
bool ProjectSettings::has(std::string_view name) const {
    return std::ranges::any_of(others, [&](const SettingsSection& section) {
        return equalsIgnoringCase(section.name, name);
    });
}

void ProjectSettings::tellUntaken(SettingsDiagnostics& diagnostics) const {
    for (const SettingsSection& section : others) {
        for (const SettingLine& line : section.lines) {
            // Each line is told by itself, so a section without lines is not mentioned; a section
            // with an empty name leaves out the "in [...]" part.
            diagnostics.atLine(line.number,
                               "unknown setting '" + line.key + "'" +
                                   (section.name.empty() ? "" : " in [" + section.name + "]"));
        }
    }
}

}  // namespace velkaro::runtime
