#pragma once
// Values of `set` and `call` and the text that the query commands print.

#include <optional>
#include <string>

#include "app/script_lexer.h"
#include "base/variant.h"

namespace velkaro::app {

// `null`, `empty`, `true`/`false`, an integer (Integer when it fits 16 bits, else Long), a
// number with a "." (Double), "text" (String), R,G,B (a colour Long). Nothing when the
// token is none of these.
std::optional<Variant> parseValue(const Token& token);

// A value as scripts print it: Booleans true/false, numbers in the shortest form, strings
// as they are, dates as YYYY-MM-DD hh:mm:ss, Empty and Null as "".
std::string printed(const Variant& value);

}  // namespace velkaro::app
