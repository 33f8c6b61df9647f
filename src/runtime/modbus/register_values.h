// SPDX-License-Identifier: MIT
#pragma once
// Values of bound variables to and from the words of Modbus registers and bits.

#include <cstdint>
#include <span>
#include <vector>

#include "base/variant.h"
#include "runtime/modbus/modbus_settings.h"

namespace velkaro::runtime::machine {

// The variable's value held by `words` (widthOf(binding) of them; a bit, coil or discrete
// input is one word, 0 or 1, a bit's the whole register): Boolean for bool and bit, Integer
// for int16, Long for uint16 and int32, Double for uint32, Single for float32.
Variant decode(const Binding& binding, WordOrder order, std::span<const std::uint16_t> words);

// The words that hold `value` in the binding's type (for a bit and a coil one word, 0 or
// 1). The value converts as every Variant does and throws its Failure: Overflow (6) when it
// does not fit the type (never wrapped), Type mismatch (13), Invalid use of Null (94).
std::vector<std::uint16_t> encode(const Binding& binding, WordOrder order, const Variant& value);

}  // namespace velkaro::runtime::machine
