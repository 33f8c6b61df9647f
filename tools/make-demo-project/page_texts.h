// SPDX-License-Identifier: MIT
#pragma once
// The texts of the presets page in the demo project's five languages, for the table TTexts of
// "Program\Texts.db".

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velkaro::demo {

// The locale numbers of the demo's languages, in the order of PageText::texts.
inline constexpr std::array<std::int16_t, 5> kTextLanguages{1031, 1033, 1036, 1034, 1025};

struct PageText {
    std::string key;                   // e.g. "Velkaro.1"
    std::array<std::string, 5> texts;  // German, English, French, Spanish, Arabic
};

// Every text the page reads: captions and title, line-display rows, the refusal message,
// the language names of flags 0 to `flags`, the date-format texts and the captions of the
// footer keys of machines 0 and 3.
std::vector<PageText> pageTexts(int flags);

}  // namespace velkaro::demo
