// SPDX-License-Identifier: MIT
#include "runtime/journal/journaled_files.h"

#include <sstream>

#include "base/text.h"

namespace velkaro::runtime {

namespace {

// Compares the text of an ini file before and after a replacement and journals the entries that
// differ. replaceFile() reads the old bytes, replaces the file, then passes both texts to
// iniChanges(), which parses each into a flat list of entries and matches them by section and key.
// Comments, blank lines and the order of entries do not count as changes.
struct Entry {
    std::string section, key, value;
};

bool sameName(const Entry& a, const Entry& b) {
    return equalsIgnoringCase(a.section, b.section) && equalsIgnoringCase(a.key, b.key);
}

// The pointer leads into `entries` and holds only while that vector is unchanged.
const Entry* find(const std::vector<Entry>& entries, const Entry& wanted) {
    for (const Entry& entry : entries)
        if (sameName(entry, wanted)) return &entry;
    return nullptr;
}

// The entries of an ini text, each key once with its first value.
std::vector<Entry> entriesOf(const std::string& text) {
    std::vector<Entry> entries;
    std::istringstream in(text);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        // getline() leaves the carriage return of a CRLF line, which would otherwise end up in the
        // value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed(trimBlanksAndTabs(line));
        if (trimmed.empty() || trimmed[0] == ';') continue;
        if (trimmed.front() == '[' && trimmed.back() == ']') {
            section = std::string(trimBlanksAndTabs(trimmed.substr(1, trimmed.size() - 2)));
            continue;
        }
        // Only the first "=" splits, so "a=b=c" is key "a" with value "b=c"; a line without one is
        // skipped.
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string::npos) continue;
        Entry entry{section, std::string(trimBlanksAndTabs(trimmed.substr(0, equals))),
                    std::string(trimBlanksAndTabs(trimmed.substr(equals + 1)))};
        if (!find(entries, entry)) entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

std::vector<Change> iniChanges(const std::string& file, const std::string& before,
                               const std::string& after) {
    const std::vector<Entry> old = entriesOf(before), now = entriesOf(after);
    auto target = [&](const Entry& e) { return file + " [" + e.section + "] " + e.key; };
    std::vector<Change> changes;
    // For example, A=1, B=2 replaced by A=3, C=4 gives A from 1 to 3, C added with 4, and, from
    // the second loop, B removed with 2.
    for (const Entry& entry : now) {
        const Entry* was = find(old, entry);
        if (!was || was->value != entry.value)
            changes.push_back({"ini", target(entry), was ? was->value : "", entry.value});
    }
    for (const Entry& entry : old)
        if (!find(now, entry)) changes.push_back({"ini", target(entry), entry.value, ""});
    return changes;
}

void JournaledFiles::replaceFile(const std::string& path, const std::string& bytes) {
    std::string before;
    try {
        // Read before the replacement, which overwrites it. A file that does not exist counts as
        // empty, so all its entries are journaled as added.
        before = files_.readFile(path).value_or("");
    } catch (const Failure&) {
        // A file that cannot be read now fails in the replacement, or is new to the journal.
    }
    // If this throws, the record below is not reached.
    files_.replaceFile(path, bytes);
    journal_.record(iniChanges(shownName_(path), before, bytes));
}

}  // namespace velkaro::runtime
