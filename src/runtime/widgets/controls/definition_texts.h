// SPDX-License-Identifier: MIT
#pragma once
// The definition input's texts: its captions, the reasons it gives for a refusal and the
// decimal mark it writes numbers with, in the current language of the project's text
// catalogue under the keys "IniEingabe.1" to "IniEingabe.12", in English where the project
// has none.

#include <string>
#include <vector>

#include "runtime/core/text_catalogue.h"

namespace velkaro::runtime {

enum class DefinitionText {
    Title = 1,  // %1: the setting
    LowerLimit,
    UpperLimit,
    Range,  // %1, %2: AbsMin, AbsMax
    AccessLevel,
    Cancel,
    NotANumber,     // %1: what was typed
    OutsideRange,   // %1: the limit, %2, %3: AbsMin, AbsMax
    MinAboveMax,    // %1: Min, %2: Max
    LevelOutside,   // %1: the highest level
    DecimalMark,    // one character
    CurrentLimits,  // %1, %2: Min, Max, where they are not offered
};

// The text in the current language, each "%n" replaced by values[n - 1].
std::string definitionText(const TextCatalogue& texts, DefinitionText which,
                           const std::vector<std::string>& values = {});

// `value` written with the current language's decimal mark: the shortest decimal text.
std::string writtenNumber(double value, const TextCatalogue& texts);
// The number that `text` writes in the current language (blanks around it ignored), or
// false when it is none; a "." where the language's mark is another is no number.
bool readNumber(const std::string& text, const TextCatalogue& texts, double& value);

}  // namespace velkaro::runtime
