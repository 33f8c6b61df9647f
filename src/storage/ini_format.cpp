#include "storage/ini_format.h"

#include "base/failure.h"
#include "base/int16.h"
#include "base/text.h"

namespace velkaro {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Where the text of the file stands, for the description of a failure.
std::string inFile(const IniModel& model) {
    return " in '" + model.IniDatei + "'";
}

void readSectionLine(IniModel& model, std::string_view line, std::size_t open) {
    const std::size_t close = line.find(']', open + 1);
    if (close == std::string_view::npos) {
        const std::string what = "Invalid procedure call or argument: \"]\" before \"[\"";
        throw Failure(5, what + " in a section line" + inFile(model));
    }
    requireRoom(model, 1, 0);
    IniSektion section;
    section.Name = line.substr(open + 1, close - open - 1);
    section.NameGross = upperCase(section.Name);
    section.ErsterEintrag = int16(model.AnzahlEintraege() + 1);
    section.LetzterEintrag = 0;
    section.keptLinesBefore = model.keptLines.size();
    model.IniSektionen.push_back(std::move(section));
}

void readEntryLine(IniModel& model, std::string_view line, std::size_t equals) {
    requireRoom(model, 0, 1);
    IniEintrag entry;
    entry.Name = line.substr(0, equals);
    entry.NameGross = upperCase(entry.Name);
    entry.Wert = line.substr(equals + 1);
    entry.keptLinesBefore = model.keptLines.size();
    model.IniEintraege.push_back(std::move(entry));
    if (!model.IniSektionen.empty()) {
        model.IniSektionen.back().LetzterEintrag = model.AnzahlEintraege();
    }
}

void readLine(IniModel& model, std::string_view line) {
    if (const std::size_t open = line.find('['); open != std::string_view::npos) {
        // A line with "[" but no "]" is no section and no entry, even with an "=".
        if (line.find(']') != std::string_view::npos) {
            readSectionLine(model, line, open);
        } else {
            model.keptLines.emplace_back(line);
        }
    } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
        readEntryLine(model, line, equals);
    } else {
        model.keptLines.emplace_back(line);
    }
}

// Appends the kept lines that stand before `place` and were not written yet.
void appendKeptLines(const IniModel& model, std::size_t place, std::size_t& written,
                     std::string& text) {
    for (; written < place && written < model.keptLines.size(); ++written) {
        text += model.keptLines[written];
        text += kLineEnd;
    }
}

void appendEntries(const IniModel& model, int first, int last, std::size_t& written,
                   std::string& text) {
    for (int number = first; number <= last; ++number) {
        const IniEintrag& entry = model.IniEintraege[number - 1];
        appendKeptLines(model, entry.keptLinesBefore, written, text);
        text += entry.Name;
        text += '=';
        text += entry.Wert;
        text += kLineEnd;
    }
}

}  // namespace

void readIniLines(IniModel& model, std::string_view bytes) {
    std::size_t lineNumber = 0;
    for (const std::string_view line : splitLines(bytes)) {
        ++lineNumber;
        try {
            readLine(model, line);
        } catch (Failure& failure) {
            failure.description += ", line " + std::to_string(lineNumber);
            throw;
        }
    }
}

std::string iniFileText(const IniModel& model) {
    std::string text;
    std::size_t written = 0;
    const int sectionless = model.IniSektionen.empty()
                                ? static_cast<int>(model.IniEintraege.size())
                                : model.IniSektionen.front().ErsterEintrag - 1;
    appendEntries(model, 1, sectionless, written, text);
    for (const IniSektion& section : model.IniSektionen) {
        appendKeptLines(model, section.keptLinesBefore, written, text);
        text += '[';
        text += section.Name;
        text += ']';
        text += kLineEnd;
        appendEntries(model, section.ErsterEintrag, section.LetzterEintrag, written, text);
    }
    appendKeptLines(model, model.keptLines.size(), written, text);
    return text;
}

void requireRoom(const IniModel& model, int sections, int entries) {
    if (static_cast<int>(model.IniSektionen.size()) + sections > kMaxIniSektionen) {
        throw Failure(9, "Subscript out of range: more than " + std::to_string(kMaxIniSektionen) +
                             " sections" + inFile(model));
    }
    if (static_cast<int>(model.IniEintraege.size()) + entries > kMaxIniEintraege) {
        throw Failure(9, "Subscript out of range: more than " + std::to_string(kMaxIniEintraege) +
                             " entries" + inFile(model));
    }
}

}  // namespace velkaro
