/*
 * Upper-cases ASCII letters byte by byte, whatever the locale, and strips blanks, but not tabs or
 * line ends, from both ends of a text.
 */
#include "common/text.h"

namespace velkaro {

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string trimBlanks(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace velkaro
