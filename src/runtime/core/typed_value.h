// SPDX-License-Identifier: MIT
#pragma once
// A value as the runtime's files and the automation write it: "TYPE VALUE" with TYPE one of
// Integer, Long, Single, Double, String, Boolean, Byte, Date, Empty, Null and VALUE as the
// automation prints it (Empty and Null take none): the project's [Variables], the retained
// variables, the journal and `print var` all speak it.

#include <optional>
#include <string>
#include <string_view>

#include "base/variant.h"

namespace velkaro::runtime {

// True or false, written in any case; nothing for another word.
std::optional<bool> parseBooleanWord(std::string_view text);

// The value of a variable line's "TYPE VALUE", or throws std::invalid_argument with the
// reason.
Variant parseTypedValue(const std::string& typeAndValue);
// The "TYPE VALUE" text that parseTypedValue reads back as `value` ("Integer 1031",
// "Boolean true", "String a b", "Null"), as `print var` shows it.
std::string typedValueText(const Variant& value);

}  // namespace velkaro::runtime
