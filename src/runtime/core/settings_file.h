// SPDX-License-Identifier: MIT
#pragma once
// The runtime's settings files ("velkaro-project.ini"): sections of NAME=VALUE lines, read
// once into their sections, each of which the part it configures reads for itself; and the
// one way their faults are told, "FILE:LINE: reason", the first 20 of them and then their
// count. Blank lines and lines beginning with ";" or "#" are ignored; lines end in LF or
// CRLF. A part's reader throws std::invalid_argument with the reason of a line it refuses.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::runtime {

struct SettingLine {
    std::string key;    // trimmed of blanks and tabs
    std::string value;  // everything after the first "=", as it stands
    int number = 0;     // of the line in its file
};

struct SettingsSection {
    std::string name;  // "" for lines before the first section header
    std::vector<SettingLine> lines;
};

class SettingsDiagnostics {
  public:
    static constexpr int kShown = 20;

    // Tells on `out` the faults of the file at `path`, each line beginning with `prefix`
    // (the journal's priority, say); path and stream outlive the diagnostics.
    SettingsDiagnostics(std::string path, std::ostream& out, std::string prefix = {})
        : path_(std::move(path)), out_(out), prefix_(std::move(prefix)) {}
    // Tells how many faults were not shown, if any.
    ~SettingsDiagnostics();
    SettingsDiagnostics(const SettingsDiagnostics&) = delete;
    SettingsDiagnostics& operator=(const SettingsDiagnostics&) = delete;

    // "FILE:LINE: reason", while fewer than kShown were told.
    void atLine(int number, const std::string& reason);
    // "FILE: reason": a fault of the file as a whole, always told.
    void aboutFile(const std::string& reason);
    // A fault that names the file itself, told as it stands.
    void told(const std::string& text);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::ostream& out_;
    std::string prefix_;
    int faults_ = 0;
};

// The sections of the file, in the order of the file (a section given twice is two). A
// missing file has none; one that cannot be read is told and has none; a section header
// without "]" and a line without NAME=VALUE are told and skipped.
std::vector<SettingsSection> readSettingsFile(SettingsDiagnostics& diagnostics);

// Reads every line of `section` with `readLine`, telling each line it refuses (its
// std::invalid_argument) at that line and going on with the next.
template <class ReadLine>
void readSection(const SettingsSection& section, SettingsDiagnostics& diagnostics,
                 ReadLine readLine) {
    for (const SettingLine& line : section.lines) {
        try {
            readLine(line);
        } catch (const std::invalid_argument& refused) {
            diagnostics.atLine(line.number, refused.what());
        }
    }
}

// The whole number that all of `text` spells (an optional "-" and digits), or nothing.
std::optional<long long> wholeNumber(std::string_view text);

}  // namespace velkaro::runtime
