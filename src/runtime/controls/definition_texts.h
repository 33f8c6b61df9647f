#pragma once
// The definition input's own texts, as the maker ships them: its captions and the reasons
// it gives for a refusal, in the languages of the panel family, with the decimal mark
// each language writes. A language the control does not know speaks English.

#include <cstdint>
#include <string>
#include <vector>

namespace velkaro::runtime {

struct DefinitionTexts {
    char decimalMark;
    const char* title;  // %1: the setting
    const char* lowerLimit;
    const char* upperLimit;
    const char* range;  // %1, %2: AbsMin, AbsMax
    const char* accessLevel;
    const char* cancel;
    const char* notANumber;    // %1: what was typed
    const char* outsideRange;  // %1: the limit, %2, %3: AbsMin, AbsMax
    const char* minAboveMax;   // %1: Min, %2: Max
    const char* levelOutside;  // %1: the highest level
};

// The texts of the language `lcid`.
const DefinitionTexts& definitionTexts(std::int16_t lcid);

// `text` with %1, %2, %3 replaced by the values in turn.
std::string fillIn(std::string text, const std::vector<std::string>& values);

// `value` as the language writes it: the shortest decimal text, with its decimal mark.
std::string writtenNumber(double value, const DefinitionTexts& texts);
// The number that `text` writes in the language (blanks around it ignored), or false
// when it is none; a decimal mark other than the language's is no number.
bool readNumber(const std::string& text, const DefinitionTexts& texts, double& value);

}  // namespace velkaro::runtime
