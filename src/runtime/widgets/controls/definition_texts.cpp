// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/definition_texts.h"

#include <algorithm>

#include "base/text.h"
#include "base/variant.h"

namespace velkaro::runtime {

namespace {

// The fallback wording for a text the catalogue lacks. Each "%n" here has to match the order of
// the values its callers pass: OutsideRange takes the limit first, then the two ends of the range.
// A new enumerator without a case ends at the empty string below.
const char* english(DefinitionText which) {
    switch (which) {
        case DefinitionText::Title:
            return "Definition of %1";
        case DefinitionText::LowerLimit:
            return "Lower limit";
        case DefinitionText::UpperLimit:
            return "Upper limit";
        case DefinitionText::Range:
            return "Allowed: %1 to %2";
        case DefinitionText::AccessLevel:
            return "Access level";
        case DefinitionText::Cancel:
            return "Cancel";
        case DefinitionText::NotANumber:
            return "\"%1\" is no number";
        case DefinitionText::OutsideRange:
            return "%1 lies outside %2 to %3";
        case DefinitionText::MinAboveMax:
            return "The lower limit %1 lies above the upper limit %2";
        case DefinitionText::LevelOutside:
            return "The access level must be 0 to %1";
        case DefinitionText::DecimalMark:
            return ".";
        case DefinitionText::CurrentLimits:
            return "Limits: %1 to %2";
    }
    return "";
}

// Counts bytes, so a catalogue entry that is empty, longer than one character or a multi-byte
// UTF-8 character gives '.' instead.
char decimalMark(const TextCatalogue& texts) {
    const std::string mark = definitionText(texts, DefinitionText::DecimalMark);
    return mark.size() == 1 ? mark.front() : '.';
}

}  // namespace

std::string definitionText(const TextCatalogue& texts, DefinitionText which,
                           const std::vector<std::string>& values) {
    // The enumerator's number is part of the key: Title gives "IniEingabe.1", DecimalMark
    // "IniEingabe.11". Inserting or reordering enumerators would attach existing translations to
    // other texts.
    return texts.textOr("IniEingabe." + std::to_string(static_cast<int>(which)), english(which),
                        values);
}

std::string writtenNumber(double value, const TextCatalogue& texts) {
    std::string text = formatNumber(value);
    std::replace(text.begin(), text.end(), '.', decimalMark(texts));
    return text;
}

bool readNumber(const std::string& text, const TextCatalogue& texts, double& value) {
    const char mark = decimalMark(texts);
    std::string plain(trimBlanksAndTabs(text));
    if (mark != '.') {
        // Has to come before the replacement, after which a typed point and the language's mark
        // look alike. With ',' as the mark, "2,5" becomes "2.5" and is parsed, while a typed "2.5"
        // stops here.
        if (plain.find('.') != std::string::npos) return false;
        std::replace(plain.begin(), plain.end(), mark, '.');
    }
    return parseNumber(plain, value);
}

}  // namespace velkaro::runtime
