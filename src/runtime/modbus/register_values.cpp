// SPDX-License-Identifier: MIT
#include "runtime/modbus/register_values.h"

#include <bit>

#include "base/failure.h"

namespace velkaro::runtime::machine {

namespace {

// Converts between a Variant and the 16-bit words of a binding, whose type chooses the case in
// both directions. Types of 32 bits pass through joined() and split(), which undo each other when
// given the same word order. The unsigned types are checked by wholeWithin(), while the others
// take the Variant's own conversions.
std::uint32_t joined(WordOrder order, std::span<const std::uint16_t> words) {
    const std::uint32_t first = words[0], second = words[1];
    return order == WordOrder::HighFirst ? first << 16 | second : second << 16 | first;
}

std::vector<std::uint16_t> split(WordOrder order, std::uint32_t value) {
    const auto high = static_cast<std::uint16_t>(value >> 16);
    const auto low = static_cast<std::uint16_t>(value & 0xffff);
    if (order == WordOrder::HighFirst) return {high, low};
    return {low, high};
}

// The value rounded as whole numbers convert, within low..high, else Overflow.
double wholeWithin(const Variant& value, double low, double high) {
    const double whole = roundHalfEven(value.toDouble());
    // The test is negated so that NaN, which fails both comparisons, overflows too.
    if (!(whole >= low && whole <= high)) throw failures::overflow();
    return whole;
}

}  // namespace

Variant decode(const Binding& binding, WordOrder order, std::span<const std::uint16_t> words) {
    switch (binding.type) {
        case ValueType::Bool:
            return Variant(words[0] != 0);
        case ValueType::Bit:
            return Variant(((words[0] >> binding.bit) & 1) != 0);
        case ValueType::Int16:
            return Variant(static_cast<std::int16_t>(words[0]));
        case ValueType::UInt16:
            // Widened so that 40000 stays positive; as Int16 the same word reads -25536.
            return Variant(static_cast<std::int32_t>(words[0]));
        case ValueType::Int32:
            return Variant(static_cast<std::int32_t>(joined(order, words)));
        case ValueType::UInt32:
            // A double holds each unsigned 32-bit value exactly, also those above the signed
            // range.
            return Variant(static_cast<double>(joined(order, words)));
        case ValueType::Float32:
            return Variant(std::bit_cast<float>(joined(order, words)));
    }
    return Variant();
}

std::vector<std::uint16_t> encode(const Binding& binding, WordOrder order, const Variant& value) {
    switch (binding.type) {
        case ValueType::Bool:
        case ValueType::Bit:
            return {static_cast<std::uint16_t>(value.toBoolean() ? 1 : 0)};
        case ValueType::Int16:
            // The cast keeps the bits: -2 is sent as 0xFFFE, which decode() reads back as -2.
            return {static_cast<std::uint16_t>(value.toInteger())};
        case ValueType::UInt16:
            return {static_cast<std::uint16_t>(wholeWithin(value, 0, 65535))};
        case ValueType::Int32:
            return split(order, static_cast<std::uint32_t>(value.toLong()));
        case ValueType::UInt32:
            return split(order, static_cast<std::uint32_t>(wholeWithin(value, 0, 4294967295.0)));
        case ValueType::Float32:
            // The bits are copied, not the number converted: 1.0 is 0x3F800000, so HighFirst gives
            // the words 0x3F80 and 0.
            return split(order, std::bit_cast<std::uint32_t>(value.toSingle()));
    }
    return {};
}

}  // namespace velkaro::runtime::machine
