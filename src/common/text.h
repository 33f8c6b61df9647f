#pragma once
// Text helpers with the old runtime's semantics: upper case by bytes (ASCII letters only;
// the panel's ANSI bytes above 127 pass unchanged), trimming of blanks.

#include <string>

namespace velkaro {

std::string upperCase(std::string text);
std::string trimBlanks(const std::string& text);

}  // namespace velkaro
