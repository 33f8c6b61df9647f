#include "storage/ini_format.h"

#include <algorithm>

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

// Where the characters that decide a line's kind first stand in it.
struct LineMarks {
    std::size_t open = std::string_view::npos;    // the first "["
    std::size_t close = std::string_view::npos;   // the first "]", anywhere
    std::size_t equals = std::string_view::npos;  // the first "="
};

void readLine(IniModel& model, std::string_view line, const LineMarks& marks) {
    if (marks.open != std::string_view::npos) {
        // A line with "[" but no "]" is no section and no entry, even with an "=".
        if (marks.close != std::string_view::npos) {
            readSectionLine(model, line, marks.open);
        } else {
            model.keptLines.emplace_back(line);
        }
    } else if (marks.equals != std::string_view::npos) {
        readEntryLine(model, line, marks.equals);
    } else {
        model.keptLines.emplace_back(line);
    }
}

// Calls `each(line, marks)` for every line of `bytes` (ended by CR, LF or CRLF; a last line
// without an end counts), looking at each byte once.
template <class Each>
void forEachLine(std::string_view bytes, Each&& each) {
    std::size_t begin = 0, at = 0;
    LineMarks marks;
    const std::size_t size = bytes.size();
    while (at < size) {
        const char c = bytes[at];
        if (c == '\r' || c == '\n') {
            each(bytes.substr(begin, at - begin), marks);
            marks = LineMarks{};
            at += (c == '\r' && at + 1 < size && bytes[at + 1] == '\n') ? 2 : 1;
            begin = at;
            continue;
        }
        if (c == '[' && marks.open == std::string_view::npos) marks.open = at - begin;
        if (c == ']' && marks.close == std::string_view::npos) marks.close = at - begin;
        if (c == '=' && marks.equals == std::string_view::npos) marks.equals = at - begin;
        ++at;
    }
    if (begin < size) each(bytes.substr(begin), marks);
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

void readIniLines(IniModel& model, std::string text) {
    model.fileBytes = std::make_shared<const std::string>(std::move(text));
    const std::string_view bytes = *model.fileBytes;
    // Room for every line at once: the vectors never move their strings while they fill.
    const std::size_t lines =
        1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
    model.IniEintraege.reserve(std::min<std::size_t>(lines, kMaxIniEintraege));
    std::size_t lineNumber = 0;
    forEachLine(bytes, [&](std::string_view line, const LineMarks& marks) {
        ++lineNumber;
        try {
            readLine(model, line, marks);
        } catch (Failure& failure) {
            failure.description += ", line " + std::to_string(lineNumber);
            throw;
        }
    });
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
