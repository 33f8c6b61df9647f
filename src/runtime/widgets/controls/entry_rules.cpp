// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/entry_rules.h"

#include <cctype>
#include <cstdint>

#include "base/variant.h"

namespace velkaro::runtime {

namespace {

// A lone "-" has nothing after its sign and fails on the size test; "+5" fails at the '+'.
bool isWholeNumber(const std::string& text) {
    const std::size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() == first) return false;
    // The cast matters because isdigit() is undefined for negative values, which bytes of
    // non-ASCII text can be as plain char.
    for (std::size_t i = first; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// The limit as a number, or nothing when it does not limit.
bool limitValue(const std::string& limit, double& value) {
    return !limit.empty() && parseNumber(limit, value);
}

}  // namespace

// The order matters: std::stoll is reached only with digits and an optional minus, so it cannot
// throw for malformed text, and the narrowing at the end follows the 16-bit test.
EntryVerdict checkEntry(const std::string& typed, const std::string& lowerLimit,
                        const std::string& upperLimit) {
    if (typed.empty()) return {Refusal::Empty};
    if (!isWholeNumber(typed)) return {Refusal::NotWhole};
    // More digits than any 16-bit number has are beyond it whatever they say.
    const std::size_t digits = typed.size() - (typed.front() == '-' ? 1 : 0);
    const long long number = digits > 6 ? INT32_MAX : std::stoll(typed);
    if (number < INT16_MIN || number > INT16_MAX) return {Refusal::Beyond16Bits};
    double edge = 0;
    // Both limits are inclusive: with a lower limit of "10", 10 is taken and 9 refused. The
    // comparison is made in double, so a limit of "10.5" refuses 10 and takes 11.
    if (limitValue(lowerLimit, edge) && number < edge) return {Refusal::BelowLower, 0, lowerLimit};
    if (limitValue(upperLimit, edge) && number > edge) return {Refusal::AboveUpper, 0, upperLimit};
    return {Refusal::None, static_cast<std::int16_t>(number)};
}

// A lower limit of "-5" or none at all gives true, "0" gives false.
bool allowsNegative(const std::string& lowerLimit) {
    double edge = 0;
    return !limitValue(lowerLimit, edge) || edge < 0;
}

// The parsed number only decides whether a limit counts; the text shown is the limit as the target
// gives it.
std::string rangeText(const std::string& lowerLimit, const std::string& upperLimit) {
    double edge = 0;
    const bool lower = limitValue(lowerLimit, edge);
    const bool upper = limitValue(upperLimit, edge);
    if (lower && upper) return lowerLimit + " \u2026 " + upperLimit;
    if (lower) return "\u2265 " + lowerLimit;
    if (upper) return "\u2264 " + upperLimit;
    return {};
}

// None yields empty strings, not null pointers, so both members can be turned into std::string in
// every case.
ReasonText reasonText(Refusal refusal) {
    switch (refusal) {
        case Refusal::Empty:
            return {"Eingabemaske.1", "Enter a number"};
        case Refusal::NotWhole:
            return {"Eingabemaske.2", "Not a whole number"};
        case Refusal::Beyond16Bits:
            return {"Eingabemaske.3", "Outside -32768 \u2026 32767"};
        case Refusal::BelowLower:
            return {"Eingabemaske.4", "At least %1"};
        case Refusal::AboveUpper:
            return {"Eingabemaske.5", "At most %1"};
        case Refusal::NotTaken:
            return {"Eingabemaske.6", "Not taken: %1"};
        case Refusal::None:
            break;
    }
    return {"", ""};
}

}  // namespace velkaro::runtime
