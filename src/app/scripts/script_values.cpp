// SPDX-License-Identifier: MIT
#include "app/scripts/script_values.h"

#include <charconv>
#include <cstdint>

namespace velkaro::app {

namespace {

// Turns one script token into a typed value, trying the forms from the most to the least specific.
// Quoting decides first, then the fixed words, then a comma sends the token to the colour parser,
// and what remains is tried as a whole number before a decimal one. A form that does not use up
// the whole text is refused.
std::optional<long long> wholeNumber(const std::string& text) {
    long long value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<Variant> colour(const std::string& text) {
    int parts[3];
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t comma = text.find(',', start);
        const bool last = k == 2;
        // A comma must follow the first two parts and not the third: "1,2" fails at k = 1,
        // "1,2,3,4" at k = 2.
        if (last != (comma == std::string::npos)) return std::nullopt;
        auto part = wholeNumber(text.substr(start, last ? std::string::npos : comma - start));
        if (!part || *part < 0 || *part > 255) return std::nullopt;
        parts[k] = static_cast<int>(*part);
        start = comma + 1;
    }
    return Variant(static_cast<std::int32_t>(rgb(parts[0], parts[1], parts[2])));
}

}  // namespace

std::optional<Variant> parseValue(const Token& token) {
    const std::string& t = token.text;
    if (token.quoted) return Variant(t);
    if (t == "null") return Variant::null();
    if (t == "empty") return Variant();
    if (t == "true") return Variant(true);
    if (t == "false") return Variant(false);
    if (t.find(',') != std::string::npos) return colour(t);
    if (auto whole = wholeNumber(t)) {
        // 32767 becomes 16 bits wide, 32768 takes 32 bits, and 3000000000 is refused rather than
        // turned into a Double.
        if (*whole >= -32768 && *whole <= 32767) return Variant(static_cast<std::int16_t>(*whole));
        if (*whole >= INT32_MIN && *whole <= INT32_MAX)
            return Variant(static_cast<std::int32_t>(*whole));
        return std::nullopt;
    }
    // Without this test from_chars would also take "1e5", "inf" and "nan".
    if (t.find('.') != std::string::npos) {
        double value = 0;
        auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        if (ec == std::errc() && ptr == t.data() + t.size()) return Variant(value);
    }
    return std::nullopt;
}

}  // namespace velkaro::app
