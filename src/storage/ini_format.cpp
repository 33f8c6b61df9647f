// SPDX-License-Identifier: MIT
#include "storage/ini_format.h"

#include <algorithm>
#include <array>
#include <cstring>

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
    entry.NameGross = upperCase(std::string(entry.Name));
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

// The bytes that end a line or decide its kind; every other byte is passed over with one
// test.
constexpr std::array<bool, 256> kMarkBytes = [] {
    std::array<bool, 256> marks{};
    for (const unsigned char c : {'\r', '\n', '[', ']', '='}) marks[c] = true;
    return marks;
}();

// Calls `each(line, marks)` for every line of `bytes` (ended by CR, LF or CRLF; a last line
// without an end counts), looking at each byte once.
template <class Each>
void forEachLine(std::string_view bytes, Each&& each) {
    constexpr std::size_t none = std::string_view::npos;
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t begin = 0;
    LineMarks marks;
    for (std::size_t at = 0; at < size; ++at) {
        const char c = data[at];
        if (!kMarkBytes[static_cast<unsigned char>(c)]) continue;
        if (c == '\r' || c == '\n') {
            each(bytes.substr(begin, at - begin), marks);
            marks = LineMarks{};
            if (c == '\r' && at + 1 < size && data[at + 1] == '\n') ++at;
            begin = at + 1;
        } else if (c == '[') {
            if (marks.open == none) marks.open = at - begin;
        } else if (c == ']') {
            if (marks.close == none) marks.close = at - begin;
        } else if (marks.equals == none) {
            marks.equals = at - begin;
        }
    }
    if (begin < size) each(bytes.substr(begin), marks);
}

// About how many lines `bytes` holds, to reserve room for them at once: the line feeds,
// or in a file without any the carriage returns, each found with memchr.
std::size_t roughLineCount(std::string_view bytes) {
    const char* const end = bytes.data() + bytes.size();
    for (const char lineEnd : {'\n', '\r'}) {
        std::size_t count = 0;
        for (const char* at = bytes.data();
             (at = static_cast<const char*>(std::memchr(at, lineEnd, end - at))) != nullptr; ++at)
            ++count;
        if (count > 0) return count + 1;
    }
    return 1;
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
    // Room for every entry at once: growing the vector step by step costs more than reading.
    model.IniEintraege.reserve(
        std::min(roughLineCount(bytes), static_cast<std::size_t>(kMaxIniEintraege)));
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
    // About the size of the file read, with room for the values set since, so that the text
    // is not moved again and again while it grows.
    const std::size_t read = model.fileBytes ? model.fileBytes->size() : 0;
    text.reserve(read + read / 8 + 1024);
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
