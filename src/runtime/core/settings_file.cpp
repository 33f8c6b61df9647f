// SPDX-License-Identifier: MIT
#include "runtime/core/settings_file.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "base/failure.h"
#include "base/text.h"
#include "runtime/core/file_system.h"

namespace velkaro::runtime {

// The number left out is known only when no more lines can come, hence the destructor. With 23
// faults from atLine(), 20 were told and this tells "3 more"; aboutFile() and told() do not count.
SettingsDiagnostics::~SettingsDiagnostics() {
    if (faults_ > kShown)
        told(path_ + ": " + std::to_string(faults_ - kShown) + " more lines reported, not shown");
}

void SettingsDiagnostics::atLine(int number, const std::string& reason) {
    // Counts even when it tells nothing, since the destructor needs the total: the 20th fault is
    // told, the 21st only counted.
    if (++faults_ <= kShown) told(path_ + ":" + std::to_string(number) + ": " + reason);
}

void SettingsDiagnostics::aboutFile(const std::string& reason) {
    told(path_ + ": " + reason);
}

void SettingsDiagnostics::told(const std::string& text) {
    out_ << prefix_ << text << '\n';
}

std::vector<SettingsSection> readSettingsFile(SettingsDiagnostics& diagnostics) {
    std::optional<std::string> bytes;
    try {
        bytes = PosixFileSystem().readFile(diagnostics.path());
    } catch (const Failure& failure) {
        // `bytes` stays empty, so the loop below finds no line and the caller gets no sections.
        diagnostics.told(failure.description);
    }
    std::vector<SettingsSection> sections;
    std::istringstream in(bytes.value_or(""));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline removes only the LF; the CR of a CRLF would otherwise end up in the untrimmed
        // value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view text = trimBlanksAndTabs(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') continue;
        if (text.front() == '[') {
            // A lone "[" fails here too, so the substr below always has both brackets to take off.
            if (text.back() != ']') {
                diagnostics.atLine(number, "section header without ']'");
                continue;
            }
            sections.push_back(
                {std::string(trimBlanksAndTabs(text.substr(1, text.size() - 2))), {}});
            continue;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            diagnostics.atLine(number, "no NAME=VALUE");
            continue;
        }
        if (sections.empty()) sections.push_back({});
        // The key comes from the trimmed text, the value from the raw line: "  a = b " gives "a"
        // and " b ".
        sections.back().lines.push_back({std::string(trimBlanksAndTabs(text.substr(0, equals))),
                                         line.substr(line.find('=') + 1), number});
    }
    return sections;
}

std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12x" yields 12 with `end`
    // before the "x" and is refused. A number too large for long long sets `error`.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace velkaro::runtime
