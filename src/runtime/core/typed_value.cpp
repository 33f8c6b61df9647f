// SPDX-License-Identifier: MIT
#include "runtime/core/typed_value.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "base/failure.h"
#include "base/text.h"

namespace velkaro::runtime {

namespace {

// Converts between Variants and their "TYPE VALUE" text. parseTypedValue splits at the first blank
// and lets the type word, matched in exact case, choose how the rest is read; typedValueText
// writes the reverse. Numbers pass through numberIn, which refuses a text that is no number, a
// value outside the bounds and, for whole types, a fraction: with bounds 0 and 255, both 256 and
// 1.5 throw. The bounds test is written as a negated "inside" so that NaN fails it too.
double numberIn(const std::string& text, double low, double high, bool whole) {
    double value;
    if (!parseNumber(text, value)) throw std::invalid_argument("'" + text + "' is no number");
    if ((whole && value != std::floor(value)) || !(value >= low && value <= high)) {
        throw std::invalid_argument("'" + text + "' is out of range");
    }
    return value;
}

template <class Int>
Int wholeValue(const std::string& text) {
    // The range is checked before the cast, because casting a double that does not fit the integer
    // type is undefined.
    return static_cast<Int>(
        numberIn(text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), true));
}

}  // namespace

std::optional<bool> parseBooleanWord(std::string_view text) {
    if (equalsIgnoringCase(text, "true")) return true;
    if (equalsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

Variant parseTypedValue(const std::string& typeAndValue) {
    // "String a b" splits into "String" and "a b". Without a blank, find gives npos and the whole
    // text is the type.
    const std::size_t blank = typeAndValue.find(' ');
    const std::string type = typeAndValue.substr(0, blank);
    const std::string value = blank == std::string::npos ? "" : typeAndValue.substr(blank + 1);
    const bool hasValue = blank != std::string::npos;
    // A text that begins with a blank has an empty type as well and is refused here.
    if (type.empty())
        throw std::invalid_argument(
            "no TYPE VALUE (TYPE one of Integer, Long, Single, Double, String, Boolean, Byte, "
            "Date, Empty, Null)");

    if (type == "Empty" || type == "Null") {
        if (!trimBlanksAndTabs(value).empty())
            throw std::invalid_argument(type + " takes no value");
        return type == "Null" ? Variant::null() : Variant();
    }
    // Handled ahead of the test for a value, so that "String" alone is the empty string. The value
    // is kept as it stands: a second blank after the type belongs to the text.
    if (type == "String") return Variant(value);
    if (!hasValue) throw std::invalid_argument(type + " needs a value");
    if (type == "Integer") return Variant(wholeValue<std::int16_t>(value));
    if (type == "Long") return Variant(wholeValue<std::int32_t>(value));
    if (type == "Byte") return Variant(wholeValue<std::uint8_t>(value));
    if (type == "Double") {
        // The largest finite values as bounds keep infinity out.
        return Variant(numberIn(value, -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::max(), false));
    }
    if (type == "Single") {
        // The bounds are tested while the number is still a double; narrowing one beyond float's
        // range would be undefined.
        const float limit = std::numeric_limits<float>::max();
        return Variant(static_cast<float>(numberIn(value, -limit, limit, false)));
    }
    if (type == "Boolean") {
        const std::optional<bool> flag = parseBooleanWord(trimBlanksAndTabs(value));
        if (!flag) throw std::invalid_argument("'" + value + "' is neither true nor false");
        return Variant(*flag);
    }
    if (type == "Date") {
        try {
            return Variant(Variant(value).toDate());
        } catch (const Failure&) {
            // Callers are promised std::invalid_argument, so the Variant's own Failure is turned
            // into one.
            throw std::invalid_argument("'" + value +
                                        "' is no date of the calendar from 0100-01-01 to "
                                        "9999-12-31 as YYYY-MM-DD hh:mm:ss");
        }
    }
    throw std::invalid_argument("unknown type '" + type + "'");
}

std::string typedValueText(const Variant& value) {
    std::string type = typeName(value.type());
    if (value.isEmpty() || value.isNull()) return type;
    // A Boolean is written as the words that parseBooleanWord accepts, so that the text can be
    // read back.
    if (const bool* flag = value.get<bool>()) return type + (*flag ? " true" : " false");
    return type + " " + value.toString();
}

}  // namespace velkaro::runtime
