// SPDX-License-Identifier: MIT
#include "base/variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/failure.h"
#include "base/text.h"

namespace velkaro {

// Turns a variant's stored value into the type a caller asks for, or into text. Numeric
// conversions first widen the value to a double through one shared function, which also decides
// how Null, Booleans and text are treated; the target type then adds its own rounding or range
// check. Dates are day serials, formatted and parsed by way of a day count from 1970. The parsers
// tell failure by their return value, and the conversions turn that into a thrown failure.
const char* typeName(VarType type) {
    switch (type) {
        case VarType::Empty:
            return "Empty";
        case VarType::Null:
            return "Null";
        case VarType::Integer:
            return "Integer";
        case VarType::Long:
            return "Long";
        case VarType::Single:
            return "Single";
        case VarType::Double:
            return "Double";
        case VarType::Date:
            return "Date";
        case VarType::String:
            return "String";
        case VarType::Boolean:
            return "Boolean";
        case VarType::Byte:
            return "Byte";
    }
    return "Unknown";
}

VarType Variant::type() const {
    // Indexed by the position of the alternative held, so the order must match the alternatives of
    // value_ exactly; a new alternative needs its entry at the same place.
    static constexpr VarType kTypes[] = {
        VarType::Empty,  VarType::Null, VarType::Integer, VarType::Long,    VarType::Single,
        VarType::Double, VarType::Date, VarType::String,  VarType::Boolean, VarType::Byte};
    return kTypes[value_.index()];
}

bool Variant::isNumeric() const {
    switch (type()) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Byte:
        case VarType::Boolean:
        case VarType::Empty:
            return true;
        // Text counts only if it parses as a number: "true" is not numeric here, although
        // toInteger turns it into -1.
        case VarType::String: {
            double ignored;
            return parseNumber(*get<std::string>(), ignored);
        }
        default:
            return false;
    }
}

double roundHalfEven(double value) {
    // nearbyint follows the current floating-point rounding mode, by default to nearest with ties
    // to even: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

namespace {

// Any value as a double, the common ground of the numeric conversions.
double numericValue(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
            return 0;
        case VarType::Null:
            throw failures::invalidUseOfNull();
        case VarType::Integer:
            return *v.get<std::int16_t>();
        case VarType::Long:
            return *v.get<std::int32_t>();
        case VarType::Single:
            return *v.get<float>();
        case VarType::Double:
            return *v.get<double>();
        case VarType::Date:
            return v.get<Variant::Date>()->serial;
        case VarType::Boolean:
            return *v.get<bool>() ? -1 : 0;
        case VarType::Byte:
            return *v.get<std::uint8_t>();
        case VarType::String: {
            const std::string& text = *v.get<std::string>();
            double result;
            if (parseNumber(text, result)) return result;
            const std::string_view word = trimBlanksAndTabs(text);
            if (equalsIgnoringCase(word, "true")) return -1;
            if (equalsIgnoringCase(word, "false")) return 0;
            throw failures::typeMismatch();
        }
    }
    throw failures::typeMismatch();
}

double roundedWithin(const Variant& v, double low, double high) {
    double rounded = roundHalfEven(numericValue(v));
    // Rounding comes before the range check: for an Integer 32767.4 passes as 32767, while 32767.5
    // rounds to 32768 and overflows. The negated test also catches NaN, for which both comparisons
    // are false, so the callers' casts only see values that fit.
    if (!(rounded >= low && rounded <= high)) throw failures::overflow();
    return rounded;
}

// Digits and decimal exponent of the shortest round-trip text of a value.
template <class T>
std::string formatShortest(T value) {
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    // The value keeps its own type, so a float gets the shortest digits for a float: 0.1f gives
    // 1e-01, not the longer digits of its double value.
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, end);  // e.g. "-1.25e+03"
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    std::size_t e = sci.find('e');
    int exponent = std::stoi(sci.substr(e + 1));
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());

    double magnitude = std::fabs(static_cast<double>(value));
    std::string out;
    if (magnitude >= 1e-6 && magnitude < 1e15) {
        // 1250 arrives as 1.25e+03, so the digits are 125, pointAt is 4 and one zero is appended.
        // 12.5 has pointAt 2 and is split into 12 and 5; 0.00125 has pointAt -2 and gets two zeros
        // after "0.".
        int pointAt = exponent + 1;  // digits before the decimal point
        if (pointAt <= 0) {
            out = "0." + std::string(-pointAt, '0') + digits;
        } else if (pointAt >= static_cast<int>(digits.size())) {
            out = digits + std::string(pointAt - digits.size(), '0');
        } else {
            out = digits.substr(0, pointAt) + "." + digits.substr(pointAt);
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    }
    return negative ? "-" + out : out;
}

// Civil date from a day number (days since 1970-01-01), after Howard Hinnant's algorithm.
void civilFromDays(long long z, int& y, unsigned& m, unsigned& d) {
    // Counts from 0000-03-01 instead. Years that start in March have the leap day last, so one
    // formula gives the months; 146097 is the number of days in 400 years. Day 0 becomes 719468:
    // era 4, doe 135080, yoe 369, doy 306, mp 10, thus January 1, and the year 1969 goes up to
    // 1970.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yy + (m <= 2));
}

// The inverse of civilFromDays. A day beyond the month's end would run on into the next month, so
// parseDate checks the date first.
long long daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

constexpr long long kSerialOf1970 = 25569;  // 1970-01-01 as a day serial

std::string formatDate(double serial) {
    // Rounded to whole seconds before the split, so a time within half a second of midnight
    // carries into the next day.
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates toward zero, so a negative remainder is moved into the day before: second
    // -1 becomes day -1 with 86399 left, 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int y;
    unsigned m, d;
    civilFromDays(days - kSerialOf1970, y, m, d);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02lld:%02lld:%02lld", y, m, d,
                  rest / 3600, rest / 60 % 60, rest % 60);
    return buffer;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// A date of the calendar from 100-01-01 to 9999-12-31, the range of the host's dates: a
// 30 February is no date, not 2 March.
bool parseDate(const std::string& text, double& serial) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    // Three fields are a date at midnight, six a date with its time; a time with missing parts is
    // refused.
    if (n != 3 && n != 6) return false;
    // The month is tested before daysInMonth, which uses it as an array index.
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h < 0 ||
        h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    // "1970-01-01 12:00:00" gives 0 + 25569 + 43200 / 86400 = 25569.5.
    serial = static_cast<double>(daysFromCivil(y, mo, d) + kSerialOf1970) +
             (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

}  // namespace

bool parseNumber(const std::string& input, double& result) {
    const std::string text(trimBlanksAndTabs(input));
    if (text.empty()) return false;
    // The size test asks for at least one character after the prefix; "&HFF" gives 255.
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        long long value = 0;
        auto [ptr, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
        if (ec != std::errc() || ptr != text.data() + text.size()) return false;
        result = static_cast<double>(value);
        return true;
    }
    const char* begin = text.data();
    // from_chars accepts a leading minus but no plus, so a plus is stepped over.
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), result);
    // All of the text must be used up. "12abc" returns false with 12 already in result, so result
    // counts only when true is returned.
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::string formatColour(Colour c) {
    return std::to_string(redOf(c)) + "," + std::to_string(greenOf(c)) + "," +
           std::to_string(blueOf(c));
}

std::string formatNumber(double value) {
    return formatShortest(value);
}
std::string formatNumber(float value) {
    return formatShortest(value);
}

std::int16_t Variant::toInteger() const {
    return static_cast<std::int16_t>(roundedWithin(*this, -32768, 32767));
}

std::int32_t Variant::toLong() const {
    return static_cast<std::int32_t>(roundedWithin(*this, -2147483648.0, 2147483647.0));
}

std::uint8_t Variant::toByte() const {
    return static_cast<std::uint8_t>(roundedWithin(*this, 0, 255));
}

float Variant::toSingle() const {
    double value = numericValue(*this);
    // Infinities and NaN pass through; only a finite value beyond the float range overflows.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        throw failures::overflow();
    return static_cast<float>(value);
}

double Variant::toDouble() const {
    return numericValue(*this);
}

bool Variant::toBoolean() const {
    if (const bool* b = get<bool>()) return *b;
    return numericValue(*this) != 0;
}

Variant::Date Variant::toDate() const {
    if (const Date* d = get<Date>()) return *d;
    if (const std::string* text = get<std::string>()) {
        double serial;
        // Text must be a date here: "25569" is a Type mismatch, though the number 25569 is taken
        // as a serial.
        if (parseDate(std::string(trimBlanksAndTabs(*text)), serial)) return {serial};
        throw failures::typeMismatch();
    }
    if (isEmpty()) return {0};
    return {numericValue(*this)};
}

std::string Variant::toString() const {
    switch (type()) {
        case VarType::Empty:
            return {};
        case VarType::Null:
            throw failures::invalidUseOfNull();
        case VarType::Integer:
            return std::to_string(*get<std::int16_t>());
        case VarType::Long:
            return std::to_string(*get<std::int32_t>());
        case VarType::Byte:
            return std::to_string(*get<std::uint8_t>());
        case VarType::Single:
            return formatNumber(*get<float>());
        case VarType::Double:
            return formatNumber(*get<double>());
        case VarType::Boolean:
            return *get<bool>() ? "True" : "False";
        case VarType::Date:
            return formatDate(get<Date>()->serial);
        case VarType::String:
            return *get<std::string>();
    }
    return {};
}

std::string printed(const Variant& value) {
    switch (value.type()) {
        case VarType::Empty:
        // Null prints as nothing here, where toString would throw.
        case VarType::Null:
            return {};
        case VarType::Boolean:
            return *value.get<bool>() ? "true" : "false";
        default:
            return value.toString();
    }
}

}  // namespace velkaro
