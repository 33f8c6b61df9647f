// SPDX-License-Identifier: MIT
#include "base/text.h"

namespace velkaro {

namespace {
// Compares, trims and splits byte text without a locale. Case folding maps only a to z, one byte
// at a time, and both the upper-casing and the comparison go through it, so they agree on which
// letters match. The trimmers and the splitter cut by position; where they return views, the
// caller's bytes must outlive them.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

std::string upperCase(std::string text) {
    for (char& c : text) c = upper(c);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

std::string trimBlanks(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string_view trimBlanksAndTabs(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = bytes.size();
        lines.push_back(bytes.substr(begin, end - begin));
        if (end == bytes.size()) break;
        begin = end + 1;
        // CR followed by LF counts as one end: "a\r\nb" gives a and b, while "a\n\nb" keeps an
        // empty line between them.
        if (bytes[end] == '\r' && begin < bytes.size() && bytes[begin] == '\n') ++begin;
    }
    return lines;
}

}  // namespace velkaro
