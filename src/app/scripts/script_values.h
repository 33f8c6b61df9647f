// SPDX-License-Identifier: MIT
#pragma once
// Values of `set` and `call`; the query commands print values with printed() of
// base/variant.h.

#include <optional>
#include <string>

#include "app/scripts/script_lexer.h"
#include "base/variant.h"

namespace velkaro::app {

// `null`, `empty`, `true`/`false`, an integer (Integer when it fits 16 bits, else Long), a
// number with a "." (Double), "text" (String), R,G,B (a colour Long). Nothing when the
// token is none of these.
std::optional<Variant> parseValue(const Token& token);

}  // namespace velkaro::app
