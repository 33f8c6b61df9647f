// SPDX-License-Identifier: MIT
#include "runtime/journal/journal_settings.h"

#include <limits>
#include <stdexcept>

#include "base/text.h"

namespace velkaro::runtime {

namespace {

// Turns the lines of the journal's settings section into limits, starting from the defaults of
// JournalLimits. positive() accepts a whole number from 1 to `largest` and throws otherwise,
// before anything is assigned, so a refused line leaves its limit as it was.
long long positive(const SettingLine& line, long long largest, const char* unit) {
    const std::optional<long long> n = wholeNumber(trimBlanksAndTabs(line.value));
    if (!n || *n < 1 || *n > largest)
        throw std::invalid_argument(line.key + " must be 1 to " + std::to_string(largest) + " " +
                                    unit);
    return *n;
}

}  // namespace

JournalLimits readJournalSettings(const SettingsSection& section,
                                  SettingsDiagnostics& diagnostics) {
    JournalLimits limits;
    readSection(section, diagnostics, [&](const SettingLine& line) {
        if (equalsIgnoringCase(line.key, "KeepDays")) {
            // The upper bound of 100000 days keeps the value within int, so the cast loses
            // nothing.
            limits.keepDays = static_cast<int>(positive(line, 100'000, "days"));
        } else if (equalsIgnoringCase(line.key, "KeepRows")) {
            limits.keepRows = positive(line, std::numeric_limits<std::int64_t>::max(), "rows");
        } else {
            throw std::invalid_argument("unknown setting '" + line.key + "' in [Journal]");
        }
    });
    return limits;
}

}  // namespace velkaro::runtime
