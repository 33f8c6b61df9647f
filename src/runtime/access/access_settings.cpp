// SPDX-License-Identifier: MIT
#include "runtime/access/access_settings.h"

#include <stdexcept>

#include "base/text.h"
#include "runtime/access/users_file.h"

namespace velkaro::runtime::access {

namespace {

// A day is the longest time without a touch that a login may last.
constexpr int kLongestIdleMinutes = 24 * 60;

// Both kinds of bad text, no whole number and a number outside low to high, end in the same
// refusal. Both limits are allowed values: for IdleLogout, 1440 passes and 1441 throws. The cast
// comes after the range check, so it can lose nothing.
int wholeIn(const std::string& text, int low, int high, const std::string& refusal) {
    const auto value = wholeNumber(text);
    if (!value || *value < low || *value > high) throw std::invalid_argument(refusal);
    return static_cast<int>(*value);
}

// A field is assigned only once its value has passed, so a line that throws leaves the setting as
// it was. Keys and the words of Source match in any case; blanks and tabs around the value do not
// count.
void readAccessLine(AccessSettings& s, const std::string& key, const std::string& given) {
    const std::string value(trimBlanksAndTabs(given));
    auto is = [&](const char* name) { return equalsIgnoringCase(key, name); };
    if (is("Source")) {
        if (equalsIgnoringCase(value, "login")) {
            s.source = LevelSource::Login;
        } else if (equalsIgnoringCase(value, "machine")) {
            s.source = LevelSource::Machine;
        } else if (equalsIgnoringCase(value, "both")) {
            s.source = LevelSource::Both;
        } else {
            throw std::invalid_argument("Source must be login, machine or both");
        }
    } else if (is("BaseLevel")) {
        s.baseLevel = wholeIn(value, 0, kHighestLevel, "BaseLevel must be 0 to 5");
    } else if (is("IdleLogout")) {
        s.idleLogoutMinutes =
            wholeIn(value, 0, kLongestIdleMinutes, "IdleLogout must be 0 to 1440 minutes");
    } else {
        throw std::invalid_argument("unknown setting '" + key + "' in [Access]");
    }
}

}  // namespace

AccessSettings readAccessSettings(const SettingsSection& section,
                                  SettingsDiagnostics& diagnostics) {
    // Starts from the defaults in the struct, so a line that is absent or refused needs no
    // handling of its own here.
    AccessSettings settings;
    readSection(section, diagnostics,
                [&](const SettingLine& line) { readAccessLine(settings, line.key, line.value); });
    return settings;
}

}  // namespace velkaro::runtime::access
