// SPDX-License-Identifier: MIT
#pragma once
// The lines of an automation script, read one at a time as they come, so that a script on
// standard input runs and prints as it is written. A line is bounded, so that input without
// line ends (a device, a file of NUL bytes) ends the script instead of filling the memory.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace velkaro::app {

class ScriptReader {
  public:
    // The longest line taken, without its line end: far more than any command needs.
    static constexpr std::size_t kMaxLineBytes = 65536;

    // Reads `script`, which must outlive the reader.
    explicit ScriptReader(std::istream& script);

    // The next line without its line feed, the byte-order mark that Windows
    // editors write dropped from the first; nothing at the end of the script. Throws
    // std::length_error "line longer than 65536 bytes" for a longer line, whose rest is not
    // read.
    std::optional<std::string> next();
    // The number of the line last given (1 for the first).
    int number() const { return number_; }

    // Whether the script can be read twice: a file, not a pipe.
    bool rereadable() const { return start_ != std::istream::pos_type(-1); }
    // Starts again at the first line of a rereadable script.
    void rewind();

  private:
    std::istream& script_;
    std::istream::pos_type start_;
    int number_ = 0;
};

// Why the file `path` cannot be a script (a device, a directory, a socket), or "" when it
// may be opened: a regular file or a FIFO, which is read as it comes.
std::string refusedAsScript(const std::string& path);

}  // namespace velkaro::app
