// SPDX-License-Identifier: MIT
#include "storage/ini_format.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "base/failure.h"
#include "base/int16.h"

namespace velkaro {

namespace {

// Where the text of the file stands, for the description of a failure.
std::string inFile(const IniModel& model) {
    return " in '" + model.IniDatei + "'";
}

// Throws Failure 9 for one section or entry more than the model may hold.
[[noreturn]] void tooMany(const IniModel& model, int limit, const char* what) {
    throw Failure(9, "Subscript out of range: more than " + std::to_string(limit) + " " + what +
                         inFile(model));
}

void readSectionLine(IniModel& model, std::string_view line, std::size_t open) {
    const std::size_t close = line.find(']', open + 1);
    if (close == std::string_view::npos) {
        const std::string what = "Invalid procedure call or argument: \"]\" before \"[\"";
        throw Failure(5, what + " in a section line" + inFile(model));
    }
    if (model.IniSektionen.size() >= kMaxIniSektionen) tooMany(model, kMaxIniSektionen, "sections");
    model.IniSektionen.push_back({line.substr(open + 1, close - open - 1),
                                  int16(model.AnzahlEintraege() + 1), 0, model.keptLines.size()});
}

void readEntryLine(IniModel& model, std::string_view line, std::size_t equals) {
    if (model.IniEintraege.size() >= kMaxIniEintraege) tooMany(model, kMaxIniEintraege, "entries");
    model.IniEintraege.push_back(
        {line.substr(0, equals), line.substr(equals + 1), model.keptLines.size()});
    if (!model.IniSektionen.empty()) {
        model.IniSektionen.back().LetzterEintrag = model.AnzahlEintraege();
    }
}

// `open` and `equals`: where the line's first "[" and first "=" stand in it.
void readLine(IniModel& model, std::string_view line, std::size_t open, std::size_t equals) {
    constexpr std::size_t none = std::string_view::npos;
    if (open != none) {
        // A line with "[" but no "]" is no section and no entry, even with an "=".
        if (line.find(']') != none) {
            readSectionLine(model, line, open);
        } else {
            model.keptLines.push_back(line);
        }
    } else if (equals != none) {
        readEntryLine(model, line, equals);
    } else {
        model.keptLines.push_back(line);
    }
}

// The bytes that end a line or decide its kind; every other byte is passed over with one
// test.
constexpr std::array<bool, 256> kMarkBytes = [] {
    std::array<bool, 256> marks{};
    for (const unsigned char c : {'\r', '\n', '[', '='}) marks[c] = true;
    return marks;
}();

// Calls `each(line, open, equals)` for every line of `bytes` (ended by CR, LF or CRLF; a
// last line without an end counts) with where its first "[" and its first "=" stand in
// it, looking at each byte once.
template <class Each>
void forEachLine(std::string_view bytes, Each&& each) {
    constexpr std::size_t none = std::string_view::npos;
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t begin = 0, open = none, equals = none;
    for (std::size_t at = 0; at < size; ++at) {
        const char c = data[at];
        if (!kMarkBytes[static_cast<unsigned char>(c)]) continue;
        if (c == '\n' || c == '\r') {
            each(bytes.substr(begin, at - begin), open, equals);
            open = equals = none;
            if (c == '\r' && at + 1 < size && data[at + 1] == '\n') ++at;
            begin = at + 1;
        } else if (c == '[') {
            if (open == none) open = at - begin;
        } else if (c == '=' && equals == none) {
            equals = at - begin;
        }
    }
    if (begin < size) each(bytes.substr(begin), open, equals);
}

// The file's text as it is written: each piece that stands in the file's bytes right after
// the one before is taken with it, so that what did not change is copied in long runs.
class IniText {
  public:
    IniText(const IniModel& model, std::string& text)
        : text_(text),
          fileBegin_(model.fileBytes ? model.fileBytes->data() : nullptr),
          fileEnd_(model.fileBytes ? fileBegin_ + model.fileBytes->size() : nullptr) {}
    ~IniText() { endRun(); }
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    void add(std::string_view piece) {
        if (piece.empty()) return;
        if (continuesRun(piece.data())) {
            runEnd_ += piece.size();
            return;
        }
        endRun();
        const std::less_equal<const char*> atOrBefore;
        if (fileBegin_ && atOrBefore(fileBegin_, piece.data()) &&
            atOrBefore(piece.data() + piece.size(), fileEnd_)) {
            runBegin_ = piece.data();
            runEnd_ = runBegin_ + piece.size();
        } else {
            text_ += piece;
        }
    }
    void add(char c) {
        if (continuesRun(runEnd_) && *runEnd_ == c) {
            ++runEnd_;
        } else {
            endRun();
            text_ += c;
        }
    }
    void endLine() {
        add('\r');
        add('\n');
    }
    // Takes the `size` bytes at `line` and the line end after them with the run when they
    // stand in the file right after it, ended by CRLF; false, taking nothing, otherwise.
    bool continueWithLine(const char* line, std::size_t size) {
        if (!runBegin_ || line != runEnd_ || size + 2 > static_cast<std::size_t>(fileEnd_ - line))
            return false;
        const char* const end = line + size;
        if (end[0] != '\r' || end[1] != '\n') return false;
        runEnd_ = end + 2;
        return true;
    }

  private:
    bool continuesRun(const char* at) const {
        return runBegin_ && runEnd_ != fileEnd_ && at == runEnd_;
    }
    void endRun() {
        if (runBegin_) text_.append(runBegin_, runEnd_);
        runBegin_ = runEnd_ = nullptr;
    }

    std::string& text_;
    const char* const fileBegin_;
    const char* const fileEnd_;
    // The run of the file's bytes taken so far; none while runBegin_ is null.
    const char* runBegin_ = nullptr;
    const char* runEnd_ = nullptr;
};

// Adds the kept lines that stand before `place` and were not written yet.
void addKeptLines(const IniModel& model, std::size_t place, std::size_t& written, IniText& text) {
    for (; written < place && written < model.keptLines.size(); ++written) {
        const std::string_view line = model.keptLines[written];
        if (text.continueWithLine(line.data(), line.size())) continue;
        text.add(line);
        text.endLine();
    }
}

void addEntries(const IniModel& model, int first, int last, std::size_t& written, IniText& text) {
    for (int number = first; number <= last; ++number) {
        const IniEintrag& entry = model.IniEintraege[number - 1];
        addKeptLines(model, entry.keptLinesBefore, written, text);
        // An entry as it was read is one piece of the file, its value right after its "=".
        if (entry.Wert.data() == entry.Name.data() + entry.Name.size() + 1 &&
            text.continueWithLine(entry.Name.data(), entry.Name.size() + 1 + entry.Wert.size()))
            continue;
        text.add(entry.Name);
        text.add('=');
        text.add(entry.Wert);
        text.endLine();
    }
}

}  // namespace

void readIniLines(IniModel& model, std::string text) {
    model.fileBytes = std::make_shared<const std::string>(std::move(text));
    // Room for the entries at once, about one for every 16 bytes (growing step by step
    // costs more than the reading), never beyond the model's limit.
    model.IniEintraege.reserve(
        std::min(model.fileBytes->size() / 16 + 1, static_cast<std::size_t>(kMaxIniEintraege)));
    std::size_t lineNumber = 0;
    forEachLine(*model.fileBytes, [&](std::string_view line, std::size_t open, std::size_t equals) {
        ++lineNumber;
        try {
            readLine(model, line, open, equals);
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
    {
        IniText lines(model, text);
        std::size_t written = 0;
        const int sectionless = model.IniSektionen.empty()
                                    ? static_cast<int>(model.IniEintraege.size())
                                    : model.IniSektionen.front().ErsterEintrag - 1;
        addEntries(model, 1, sectionless, written, lines);
        for (const IniSektion& section : model.IniSektionen) {
            addKeptLines(model, section.keptLinesBefore, written, lines);
            lines.add('[');
            lines.add(section.Name);
            lines.add(']');
            lines.endLine();
            addEntries(model, section.ErsterEintrag, section.LetzterEintrag, written, lines);
        }
        addKeptLines(model, model.keptLines.size(), written, lines);
    }
    return text;
}

void requireRoom(const IniModel& model, int sections, int entries) {
    if (static_cast<int>(model.IniSektionen.size()) + sections > kMaxIniSektionen)
        tooMany(model, kMaxIniSektionen, "sections");
    if (static_cast<int>(model.IniEintraege.size()) + entries > kMaxIniEintraege)
        tooMany(model, kMaxIniEintraege, "entries");
}

}  // namespace velkaro
