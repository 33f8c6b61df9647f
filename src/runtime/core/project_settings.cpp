// SPDX-License-Identifier: MIT
#include "runtime/core/project_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "base/failure.h"
#include "base/text.h"
#include "runtime/core/file_system.h"

namespace velkaro::runtime {

namespace {

bool parseBoolean(std::string_view text, bool& value) {
    const bool isTrue = equalsIgnoringCase(text, "true");
    if (!isTrue && !equalsIgnoringCase(text, "false")) return false;
    value = isTrue;
    return true;
}

double numberIn(const std::string& text, double low, double high, bool whole) {
    double value;
    if (!parseNumber(text, value)) throw std::invalid_argument("'" + text + "' is no number");
    if ((whole && value != std::floor(value)) || !(value >= low && value <= high)) {
        throw std::invalid_argument("'" + text + "' is out of range");
    }
    return value;
}

template <class Int>
Int wholeNumber(const std::string& text) {
    return static_cast<Int>(
        numberIn(text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), true));
}

void readProjectLine(ProjectSettings& settings, const SettingLine& line) {
    const std::string_view value = trimBlanksAndTabs(line.value);
    if (equalsIgnoringCase(line.key, "AccessProtection")) {
        if (!parseBoolean(value, settings.accessProtection))
            throw std::invalid_argument("AccessProtection is neither true nor false");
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

Variant parseTypedValue(const std::string& typeAndValue) {
    const std::size_t blank = typeAndValue.find(' ');
    const std::string type = typeAndValue.substr(0, blank);
    const std::string value = blank == std::string::npos ? "" : typeAndValue.substr(blank + 1);
    const bool hasValue = blank != std::string::npos;
    if (type.empty())
        throw std::invalid_argument(
            "no TYPE VALUE (TYPE one of Integer, Long, Single, Double, String, Boolean, Byte, "
            "Date, Empty, Null)");

    if (type == "Empty" || type == "Null") {
        if (!trimBlanksAndTabs(value).empty())
            throw std::invalid_argument(type + " takes no value");
        return type == "Null" ? Variant::null() : Variant();
    }
    if (type == "String") return Variant(value);
    if (!hasValue) throw std::invalid_argument(type + " needs a value");
    if (type == "Integer") return Variant(wholeNumber<std::int16_t>(value));
    if (type == "Long") return Variant(wholeNumber<std::int32_t>(value));
    if (type == "Byte") return Variant(wholeNumber<std::uint8_t>(value));
    if (type == "Double") {
        return Variant(numberIn(value, -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::max(), false));
    }
    if (type == "Single") {
        const float limit = std::numeric_limits<float>::max();
        return Variant(static_cast<float>(numberIn(value, -limit, limit, false)));
    }
    if (type == "Boolean") {
        bool flag;
        if (!parseBoolean(trimBlanksAndTabs(value), flag)) {
            throw std::invalid_argument("'" + value + "' is neither true nor false");
        }
        return Variant(flag);
    }
    if (type == "Date") {
        try {
            return Variant(Variant(value).toDate());
        } catch (const Failure&) {
            throw std::invalid_argument("'" + value +
                                        "' is no date of the calendar from 0100-01-01 to "
                                        "9999-12-31 as YYYY-MM-DD hh:mm:ss");
        }
    }
    throw std::invalid_argument("unknown type '" + type + "'");
}

std::string typedValueText(const Variant& value) {
    std::string type = typeName(value.type());
    if (value.isEmpty() || value.isNull()) return type;
    if (const bool* flag = value.get<bool>()) return type + (*flag ? " true" : " false");
    return type + " " + value.toString();
}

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
                    settings.variables.emplace_back(
                        line.key, parseTypedValue(std::string(trimBlanksAndTabs(line.value))));
                } catch (const std::invalid_argument& refused) {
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

SettingsSection ProjectSettings::take(std::string_view name) {
    SettingsSection taken{std::string(name), {}};
    std::erase_if(others, [&](SettingsSection& section) {
        if (!equalsIgnoringCase(section.name, name)) return false;
        taken.lines.insert(taken.lines.end(), section.lines.begin(), section.lines.end());
        return true;
    });
    return taken;
}

bool ProjectSettings::has(std::string_view name) const {
    return std::ranges::any_of(others, [&](const SettingsSection& section) {
        return equalsIgnoringCase(section.name, name);
    });
}

void ProjectSettings::tellUntaken(SettingsDiagnostics& diagnostics) const {
    for (const SettingsSection& section : others) {
        for (const SettingLine& line : section.lines) {
            diagnostics.atLine(line.number,
                               "unknown setting '" + line.key + "'" +
                                   (section.name.empty() ? "" : " in [" + section.name + "]"));
        }
    }
}

}  // namespace velkaro::runtime
