// SPDX-License-Identifier: MIT
#pragma once
// One key read straight from an ini file, as the Windows call GetPrivateProfileStringA
// answers it.

#include <string>

#include "host/services.h"

namespace velkaro::runtime {

class ProfileFileReader : public host::ProfileReader {
  public:
    ProfileFileReader() = default;

    // The value of the first `key` in the first section `[section]` of `file` (both names
    // compared case-insensitively, ASCII letters only), at most `size` - 1 bytes; or
    // `defaultValue` with its trailing blanks removed, likewise cut, when the file, the
    // section or the key is missing or the file cannot be read.
    // A section line begins with "[" after optional blanks; its name runs to the first "]"
    // (or the end of the line) and is trimmed of blanks. A
    // key line is name "=" value, both trimmed of blanks (spaces and tabs); one pair of
    // double or single quotes around the value is removed; lines beginning with ";" are
    // comments. Lines end in CR, LF or CRLF. Never fails.
    std::string getPrivateProfileString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue, int size,
                                        const std::string& file) override;
};

}  // namespace velkaro::runtime
