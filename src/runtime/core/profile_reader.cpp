// SPDX-License-Identifier: MIT
#include "runtime/core/profile_reader.h"

#include <optional>
#include <string_view>

#include "base/failure.h"
#include "base/text.h"
#include "runtime/core/file_system.h"

namespace velkaro::runtime {

namespace {

// Finds one key by reading the whole file and scanning its lines in order, remembering whether the
// scan is inside the wanted section. The value found is a view into the file's bytes, which must
// therefore live until cut has copied it. An unreadable file, a missing section and a missing key
// all lead to the default.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The name of a section line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimBlanksAndTabs(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // Without a "]", find gives npos, and npos - 1 is still longer than the line, so the name runs
    // to its end.
    return trimBlanksAndTabs(line.substr(1, line.find(']') - 1));
}

std::optional<std::string_view> findValue(std::string_view bytes, const std::string& section,
                                          const std::string& key) {
    bool inSection = false;
    for (const std::string_view line : splitLines(bytes)) {
        if (const auto name = sectionName(line)) {
            // Only the first section of the name is searched.
            if (inSection) return std::nullopt;
            inSection = equalsIgnoringCase(*name, section);
            continue;
        }
        // Only the first "=" divides the line: "a=b=c" has the value "b=c".
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        const std::string_view name = trimBlanksAndTabs(line.substr(0, equals));
        if (!name.starts_with(';') && equalsIgnoringCase(name, key)) {
            // Trimming comes before the quotes are removed, so blanks inside the quotes stay part
            // of the value.
            return unquoted(trimBlanksAndTabs(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string cut(std::string_view text, int size) {
    // The size includes room for a terminating zero, as in the Windows call: 5 keeps four bytes,
    // and 1, 0 or a negative size keeps none.
    return std::string(text.substr(0, size > 0 ? static_cast<std::size_t>(size - 1) : 0));
}

}  // namespace

std::string ProfileFileReader::getPrivateProfileString(const std::string& section,
                                                       const std::string& key,
                                                       const std::string& defaultValue, int size,
                                                       const std::string& file) {
    std::optional<std::string> bytes;
    try {
        bytes = PosixFileSystem().readFile(file);
    } catch (const Failure&) {
        // A file that cannot be read answers like a missing one.
    }
    if (bytes) {
        // A key that is present with an empty value gives "", not the default.
        if (const auto value = findValue(*bytes, section, key)) return cut(*value, size);
    }
    return cut(withoutTrailingBlanks(defaultValue), size);
}

}  // namespace velkaro::runtime
