// SPDX-License-Identifier: MIT
#include "app/scripts/script_reader.h"

#include <sys/stat.h>

#include <stdexcept>

namespace velkaro::app {

// Takes a script's bytes straight from the stream buffer and cuts them into lines, and screens a
// path by its file type before it is opened. The start position noted at construction is where
// rewind() returns, and the line count restarts with it.
ScriptReader::ScriptReader(std::istream& script) : script_(script), start_(script.tellg()) {
    script_.clear();  // a pipe cannot tell its position
}

std::optional<std::string> ScriptReader::next() {
    std::streambuf& in = *script_.rdbuf();
    std::string line;
    for (;;) {
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // "a\nb" gives two lines, "a\n" just one.
            if (line.empty()) return std::nullopt;
            break;
        }
        if (c == '\n') break;
        // Tested before appending: 65536 bytes and a line feed pass, a 65537th byte throws,
        // already counted so that number() names this line.
        if (line.size() == kMaxLineBytes) {
            ++number_;
            throw std::length_error("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        }
        line += static_cast<char>(c);
    }
    ++number_;
    if (number_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    return line;
}

void ScriptReader::rewind() {
    script_.clear();
    script_.seekg(start_);
    number_ = 0;
}

std::string refusedAsScript(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return "";  // opening it says what is wrong
    if (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode)) return "";
    if (S_ISDIR(status.st_mode)) return path + " is a directory, not a script file";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return path + " is a device, not a script file";
    return path + " is no script file";
}

}  // namespace velkaro::app
