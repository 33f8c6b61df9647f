// SPDX-License-Identifier: MIT
#include "runtime/services/project_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "base/failure.h"
#include "base/text.h"
#include "runtime/file_system.h"

namespace velkaro::runtime {

namespace {

// Reads a project's settings file line by line into a ProjectSettings and converts between "TYPE
// VALUE" text and Variant. The section header last seen decides which parser gets a NAME=VALUE
// line. Parsers give the reason of a refusal as std::invalid_argument, a returned text or false;
// each ends in the same per-line report, and reading goes on. The keys of [Machine] gather in a
// local object that is judged only after the last line, because its Address may stand anywhere in
// the file.
constexpr int kMaxDiagnostics = 20;

// Leaves `value` untouched when the text is neither word, so a malformed line keeps the setting it
// had. Blanks are not trimmed here; the callers do that.
bool parseBoolean(std::string_view text, bool& value) {
    const bool isTrue = equalsIgnoringCase(text, "true");
    if (!isTrue && !equalsIgnoringCase(text, "false")) return false;
    value = isTrue;
    return true;
}

double numberIn(const std::string& text, double low, double high, bool whole) {
    double value;
    if (!parseNumber(text, value)) throw std::invalid_argument("'" + text + "' is no number");
    // The range test is negated so that a NaN, for which both comparisons are false, would be
    // refused too. For an Integer, 1.5 fails the floor test and 40000 the limit of 32767; both are
    // told as out of range.
    if ((whole && value != std::floor(value)) || !(value >= low && value <= high)) {
        throw std::invalid_argument("'" + text + "' is out of range");
    }
    return value;
}

// The limits are compared as doubles before the cast, so the cast can not overflow. This holds for
// types of up to 32 bits; the largest 64-bit integer has no exact double and would round up past
// its own limit.
template <class Int>
Int wholeNumber(const std::string& text) {
    return static_cast<Int>(
        numberIn(text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), true));
}

}  // namespace

Variant parseTypedValue(const std::string& typeAndValue) {
    // Only the first blank separates: "String a b" has the value "a b". The type's letter case
    // must match exactly, unlike that of sections and setting names.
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
    // Stands before the check for a missing value: a bare "String" is the empty text. A
    // [Variables] line for an empty text arrives in that form, since its trailing blank is trimmed
    // before the call.
    if (type == "String") return Variant(value);
    if (!hasValue) throw std::invalid_argument(type + " needs a value");
    if (type == "Integer") return Variant(wholeNumber<std::int16_t>(value));
    if (type == "Long") return Variant(wholeNumber<std::int32_t>(value));
    if (type == "Byte") return Variant(wholeNumber<std::uint8_t>(value));
    if (type == "Double") {
        // The lowest double is -max(); min() is the smallest positive one.
        return Variant(numberIn(value, -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::max(), false));
    }
    if (type == "Single") {
        const float limit = std::numeric_limits<float>::max();
        // Checked as a double first, because narrowing a value beyond the float range is
        // undefined.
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
            // The date is read by Variant's own conversion of text. Its Failure is turned into
            // std::invalid_argument, the only exception the callers' per-entry handlers expect.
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
    const std::string type = typeName(value.type());
    if (value.isEmpty() || value.isNull()) return type;
    // Booleans are written as the words that parseBoolean accepts, not through toString. Empty and
    // Null above are the bare type name, since parseTypedValue refuses a value after them.
    if (const bool* flag = value.get<bool>()) return type + (*flag ? " true" : " false");
    return type + " " + value.toString();
}

ProjectSettings readProjectSettings(const std::string& path, std::ostream& diagnostics) {
    ProjectSettings settings;
    std::optional<std::string> bytes;
    try {
        // A result without bytes passes silently, a Failure is reported; in both cases the loop
        // below runs over an empty text and the defaults stay.
        bytes = PosixFileSystem().readFile(path);
    } catch (const Failure& failure) {
        diagnostics << failure.description << '\n';
    }
    std::istringstream in(bytes.value_or(""));
    std::string section, line;
    std::map<std::string, int> variableLines;  // the line that set each variable first
    int malformedLines = 0;
    machine::MachineSettings device;
    for (int number = 1; std::getline(in, line); ++number) {
        // A file of many bad lines is told by its first ones and their count.
        auto malformed = [&](const std::string& reason) {
            if (++malformedLines <= kMaxDiagnostics)
                diagnostics << path << ":" << number << ": " << reason << '\n';
        };
        // Taken off `line` itself and not only off the trimmed text, because the value is cut from
        // `line` further down.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string text(trimBlanksAndTabs(line));
        if (text.empty() || text[0] == ';' || text[0] == '#') continue;
        if (text.front() == '[') {
            // A lone "[" is refused here, as its last character is also its first, so the substr
            // below has at least two characters to work on. A refused header leaves the previous
            // section in force for the lines after it.
            if (text.back() != ']') {
                malformed("section header without ']'");
                continue;
            }
            section = std::string(trimBlanksAndTabs(text.substr(1, text.size() - 2)));
            continue;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos || equals == 0) {
            malformed("no NAME=VALUE");
            continue;
        }
        const std::string key = std::string(trimBlanksAndTabs(text.substr(0, equals)));
        // Cut from the untrimmed line, so the fleet, machine and binding parsers get the value's
        // outer blanks as written. Both searches find the same "=", the first one; a name can
        // therefore hold none, while a value can.
        const std::string value = line.substr(line.find('=') + 1);
        if (equalsIgnoringCase(section, "Project") && equalsIgnoringCase(key, "AccessProtection")) {
            if (!parseBoolean(trimBlanksAndTabs(value), settings.accessProtection)) {
                malformed("AccessProtection is neither true nor false");
            }
        } else if (equalsIgnoringCase(section, "Project") && equalsIgnoringCase(key, "Journal")) {
            const std::string_view place = trimBlanksAndTabs(value);
            if (equalsIgnoringCase(place, "project")) {
                settings.journal = JournalPlace::Project;
            } else if (!equalsIgnoringCase(place, "state")) {
                malformed("Journal is neither state nor project");
            }
        } else if (equalsIgnoringCase(section, "Variables")) {
            try {
                // The value is parsed before anything is stored, so a bad one adds no variable and
                // does not count as set. Of a repeated name both pairs stay in the vector, in file
                // order; they have to be applied in that order for the later value to be taken.
                settings.variables.emplace_back(
                    key, parseTypedValue(std::string(trimBlanksAndTabs(value))));
                if (const auto [first, isNew] = variableLines.emplace(key, number); !isNew)
                    malformed(key + ": set again (first on line " +
                              std::to_string(first->second) + "); this later value is taken");
            } catch (const std::invalid_argument& reason) {
                malformed(key + ": " + reason.what());
            }
        } else if (equalsIgnoringCase(section, "Fleet")) {
            // The first NAME=VALUE line creates the fleet settings; a [Fleet] header alone leaves
            // them unset.
            if (!settings.fleet) settings.fleet.emplace();
            if (const auto reason = fleet::setFleetSetting(*settings.fleet, key, value))
                malformed(*reason);
        } else if (equalsIgnoringCase(section, "Machine")) {
            try {
                machine::readMachineKey(device, key, value);
            } catch (const std::invalid_argument& reason) {
                malformed(reason.what());
            }
        } else if (equalsIgnoringCase(section, "Bindings")) {
            try {
                // Names are compared with exact letter case. The throw lands in the handler below,
                // so the first binding of a variable stays, whereas a repeated variable takes its
                // later value.
                if (std::ranges::any_of(settings.bindings, [&](const machine::Binding& b) {
                        return b.variable == key;
                    }))
                    throw std::invalid_argument("'" + key + "' is bound already");
                settings.bindings.push_back(machine::parseBinding(key, value));
            } catch (const std::invalid_argument& reason) {
                malformed(reason.what());
            }
        } else {
            malformed("unknown setting '" + key + "'" +
                      (section.empty() ? "" : " in [" + section + "]"));
        }
    }
    // With 23 malformed lines the first 20 are printed and this line tells of 3 more.
    if (malformedLines > kMaxDiagnostics)
        diagnostics << path << ": " << malformedLines - kMaxDiagnostics
                    << " more lines reported, not shown\n";
    // Without an Address the other machine keys are dropped, and the bindings with them, since
    // there is no device they could refer to.
    if (!device.address.empty()) {
        settings.machine = device;
    } else if (!settings.bindings.empty()) {
        diagnostics << path << ": [Bindings] without a [Machine] Address; the variables stay unbound\n";
        settings.bindings.clear();
    }
    return settings;
}

}  // namespace velkaro::runtime
