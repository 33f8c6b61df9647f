// SPDX-License-Identifier: MIT
#pragma once
// Text helpers with the old runtime's semantics: case by bytes (ASCII letters only; the
// panel's ANSI bytes above 127 pass unchanged), trimming of blanks.

#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

std::string upperCase(std::string text);

// True when the two texts are equal but for the case of ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Without the blanks at both ends (the old runtime's Trim: spaces only).
std::string trimBlanks(const std::string& text);

// Without the blanks and tabs at both ends, as numbers and profile lines are read.
std::string_view trimBlanksAndTabs(std::string_view text);

// The lines of `bytes`, each ended by CR, LF or CRLF; a last line without an end counts,
// an end at the very end of the bytes adds no empty line. The views point into `bytes`.
std::vector<std::string_view> splitLines(std::string_view bytes);

}  // namespace velkaro
