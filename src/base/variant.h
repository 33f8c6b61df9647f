// SPDX-License-Identifier: MIT
#pragma once
// The host's value type: a variant with the old runtime's types and conversion rules.
// Every conversion in the component goes through it, so that a value read from a process
// variable, a database cell or an ini file converts the same way everywhere.

#include <cstdint>
#include <string>
#include <variant>

namespace velkaro {

// The type numbers are the OLE Automation VARTYPE codes that messages quote.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Date = 7,
    String = 8,
    Boolean = 11,
    Byte = 17,
};

// The name that scripts and reports use for a type ("Integer", "Double", ...).
const char* typeName(VarType type);

// A colour as the host passes it: the Long R + 256 G + 65536 B.
using Colour = std::int32_t;
constexpr Colour rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}
constexpr int redOf(Colour c) {
    return c & 0xff;
}
constexpr int greenOf(Colour c) {
    return (c >> 8) & 0xff;
}
constexpr int blueOf(Colour c) {
    return (c >> 16) & 0xff;
}
// A colour as its components are written: "R,G,B" ("192,192,192").
std::string formatColour(Colour c);

class Variant {
  public:
    struct Date {
        double serial;  // days since 1899-12-30, the fraction the time of day
        bool operator==(const Date&) const = default;
    };

    Variant() = default;  // Empty
    Variant(std::int16_t v) : value_(v) {}
    Variant(std::int32_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(bool v) : value_(v) {}
    Variant(std::uint8_t v) : value_(v) {}
    Variant(Date v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}

    static Variant null() {
        Variant v;
        v.value_ = NullTag{};
        return v;
    }

    VarType type() const;
    bool isEmpty() const { return type() == VarType::Empty; }
    bool isNull() const { return type() == VarType::Null; }
    bool isNumeric() const;

    // Conversions. Each throws Failure: Type mismatch (13) for text that is no number or a
    // type that has no such conversion, Invalid use of Null (94) for Null, Overflow (6) when
    // the value does not fit. Integer conversions round halves to the even neighbour.
    std::int16_t toInteger() const;
    std::int32_t toLong() const;
    std::uint8_t toByte() const;
    float toSingle() const;
    double toDouble() const;
    bool toBoolean() const;
    Date toDate() const;
    // The plain text of the value: numbers with "." and no grouping as the shortest text that
    // reads back to the same value, Booleans "True"/"False", Empty "", dates as
    // "YYYY-MM-DD hh:mm:ss". Null fails with Invalid use of Null.
    std::string toString() const;

    // Alternatives in the order of `value_`, for code that needs the exact stored value.
    template <class T>
    const T* get() const {
        return std::get_if<T>(&value_);
    }

    bool operator==(const Variant& other) const = default;

  private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<std::monostate, NullTag, std::int16_t, std::int32_t, float, double, Date,
                 std::string, bool, std::uint8_t>
        value_;
};

// Number formatting shared by Variant::toString, ini values and script output: the shortest
// decimal text that reads back to the same value of the same type, "." as separator, no
// exponent for magnitudes from 1e-6 to 1e15, no trailing ".0".
std::string formatNumber(double value);
std::string formatNumber(float value);

// Rounds to the nearest integer, halves to the even neighbour (the old runtime's rule).
double roundHalfEven(double value);

// Parses a number as the old runtime reads numeric text: blanks around it, a sign, digits
// with an optional "." fraction and exponent, or "&H" hexadecimal. False when it is none.
bool parseNumber(const std::string& text, double& result);

// A value as scripts and the journal print it: Booleans true/false, numbers in the
// shortest form, strings as they are, dates as YYYY-MM-DD hh:mm:ss, Empty and Null as "".
std::string printed(const Variant& value);

}  // namespace velkaro
