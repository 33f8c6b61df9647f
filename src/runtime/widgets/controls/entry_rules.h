// SPDX-License-Identifier: MIT
#pragma once
// What the entry mask takes: a whole number of 16 bits, typed as digits with an optional
// leading minus, within its target's entry limits. The check runs when the operator
// presses Enter, not at each key, so that 50 can be typed under a lower limit of 10.

#include <cstdint>
#include <string>

namespace velkaro::runtime {

enum class Refusal {
    None,
    Empty,         // nothing typed
    NotWhole,      // no whole number ("-", "+5", "2.5", "zehn")
    Beyond16Bits,  // below -32768 or above 32767
    BelowLower,    // below the lower entry limit
    AboveUpper,    // above the upper entry limit
    NotTaken,      // the target refused the value (its variable cannot be written)
};

struct EntryVerdict {
    Refusal refusal = Refusal::None;
    std::int16_t value = 0;  // the number taken, when nothing refuses it
    std::string limit;       // the limit that refused it, as the input gives it
};

// Checks `typed` against the limits (text; one that is empty or no number does not limit).
EntryVerdict checkEntry(const std::string& typed, const std::string& lowerLimit,
                        const std::string& upperLimit);

// True when the limits let a negative number through, so that the keypad offers its sign.
bool allowsNegative(const std::string& lowerLimit);

// The range as the keypad shows it: "0 … 23", "≥ 10", "≤ 23", or "" without limits.
std::string rangeText(const std::string& lowerLimit, const std::string& upperLimit);

// The text key of a refusal's reason in the project's text catalogue ("Eingabemaske.4"),
// and the English text shown when the catalogue has none; "%1" stands for the limit, or for
// the target's own reason.
struct ReasonText {
    const char* key;
    const char* fallback;
};
ReasonText reasonText(Refusal refusal);

}  // namespace velkaro::runtime
