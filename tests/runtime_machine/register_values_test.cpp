// SPDX-License-Identifier: MIT
// Bound values to and from register words: every type, both word orders, and values that
// do not fit, which are refused instead of wrapped.

#include "runtime/modbus/register_values.h"

#include <gtest/gtest.h>

#include "base/failure.h"

namespace velkaro::runtime::machine {
namespace {

// Checks decode, which turns register words into a Variant, and encode, which goes the other way,
// without any connection. A small helper builds the binding that tells both which type to use, and
// the tests then go through round trips, conversions from other Variant types, and values that
// must end in a Failure. The address stays at its default, as the words are handed over directly.
Binding bound(ValueType type, RegisterKind kind = RegisterKind::HoldingRegister, int bit = 0) {
    Binding b;
    b.variable = "V";
    b.kind = kind;
    b.type = type;
    b.bit = bit;
    return b;
}

TEST(RegisterValuesTest, EveryTypeBothWays) {
    struct Case {
        const char* name;
        Binding binding;
        WordOrder order;
        std::vector<std::uint16_t> words;
        Variant value;
    };
    // The words stand in the order they have on the line. 65538 is 1 * 65536 + 2, so high first
    // gives 0x0001, 0x0002 and low first the reverse. Unsigned types come back in a wider Variant:
    // 65535 as a 32-bit integer, and 4294967295 as a double, because a signed 32-bit integer ends
    // at 2147483647.
    const Case cases[] = {
        {"coil",
         bound(ValueType::Bool, RegisterKind::Coil),
         WordOrder::HighFirst,
         {1},
         Variant(true)},
        {"bit 3 clear",
         bound(ValueType::Bit, RegisterKind::HoldingRegister, 3),
         WordOrder::HighFirst,
         {0},
         Variant(false)},
        {"int16 negative",
         bound(ValueType::Int16),
         WordOrder::HighFirst,
         {0xfffe},
         Variant(std::int16_t{-2})},
        {"uint16 top",
         bound(ValueType::UInt16),
         WordOrder::HighFirst,
         {0xffff},
         Variant(std::int32_t{65535})},
        {"int32 high first",
         bound(ValueType::Int32),
         WordOrder::HighFirst,
         {0x0001, 0x0002},
         Variant(std::int32_t{65538})},
        {"int32 low first",
         bound(ValueType::Int32),
         WordOrder::LowFirst,
         {0x0002, 0x0001},
         Variant(std::int32_t{65538})},
        {"int32 negative",
         bound(ValueType::Int32),
         WordOrder::HighFirst,
         {0xffff, 0xfffb},
         Variant(std::int32_t{-5})},
        {"uint32 top",
         bound(ValueType::UInt32),
         WordOrder::LowFirst,
         {0xffff, 0xffff},
         Variant(4294967295.0)},
        {"float32 high first",
         bound(ValueType::Float32),
         WordOrder::HighFirst,
         {0x3f80, 0x0000},
         Variant(1.0f)},
        {"float32 low first",
         bound(ValueType::Float32),
         WordOrder::LowFirst,
         {0x0000, 0xc0a0},
         Variant(-5.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Variants are compared whole, so a case fixes the expected result of decode, and the same
        // value must give the same words back.
        EXPECT_EQ(decode(c.binding, c.order, c.words), c.value);
        EXPECT_EQ(encode(c.binding, c.order, c.value), c.words);
    }
    // A bit reads its own bit of the register, whatever the others hold.
    EXPECT_EQ(decode(bound(ValueType::Bit, RegisterKind::HoldingRegister, 3), WordOrder::HighFirst,
                     std::vector<std::uint16_t>{0x0008}),
              Variant(true));
}

// Encode accepts a Variant of another type than the binding's and converts it first. The rounding
// case is picked to tell the rules apart: 2.5 gives 2, where rounding halves up would give 3.
TEST(RegisterValuesTest, ValuesConvertAsTheRuntimesOthersDo) {
    // Halves round to even, text that is a number converts, Booleans are -1 and 0.
    EXPECT_EQ(encode(bound(ValueType::Int16), WordOrder::HighFirst, Variant(2.5)),
              std::vector<std::uint16_t>{2});
    EXPECT_EQ(encode(bound(ValueType::UInt16), WordOrder::HighFirst, Variant("1036")),
              std::vector<std::uint16_t>{1036});
    // True becomes -1 and so fills the register with 0xffff. A coil is different: any nonzero
    // number, such as the 7 below, is sent as 1.
    EXPECT_EQ(encode(bound(ValueType::Int16), WordOrder::HighFirst, Variant(true)),
              std::vector<std::uint16_t>{0xffff});
    EXPECT_EQ(encode(bound(ValueType::Bool, RegisterKind::Coil), WordOrder::HighFirst,
                     Variant(std::int16_t{7})),
              std::vector<std::uint16_t>{1});
}

// Each value out of range lies just past its limit, apart from the float, so a check that is off
// by one shows up here.
TEST(RegisterValuesTest, AValueThatDoesNotFitIsRefusedNeverWrapped) {
    struct Case {
        const char* name;
        ValueType type;
        Variant value;
        int number;
    };
    // The range is checked after rounding. 65535.5 lies halfway and rounds to the even 65536, one
    // too many for a uint16, and -0.6 rounds to -1, below zero for a uint32. 1e39 is beyond the
    // largest float32, about 3.4e38. Values out of range expect failure number 6, while text that
    // is no number and null have numbers of their own.
    const Case cases[] = {
        {"int16 above", ValueType::Int16, Variant(std::int32_t{32768}), 6},
        {"uint16 below", ValueType::UInt16, Variant(std::int16_t{-1}), 6},
        {"uint16 above", ValueType::UInt16, Variant(std::int32_t{65536}), 6},
        {"uint16 rounds above", ValueType::UInt16, Variant(65535.5), 6},
        {"int32 above", ValueType::Int32, Variant(2147483648.0), 6},
        {"uint32 below", ValueType::UInt32, Variant(-0.6), 6},
        {"uint32 above", ValueType::UInt32, Variant(4294967296.0), 6},
        {"float32 above", ValueType::Float32, Variant(1e39), 6},
        {"text", ValueType::Int16, Variant("many"), 13},
        {"null", ValueType::UInt32, Variant::null(), 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            encode(bound(c.type), WordOrder::HighFirst, c.value);
            // Reached only when encode returns, so a wrapped value fails the test even though
            // nothing was thrown. An exception of another type than Failure is not caught here and
            // fails the test as well.
            ADD_FAILURE() << "taken";
        } catch (const Failure& refused) {
            EXPECT_EQ(refused.number, c.number);
        }
    }
}

}  // namespace
}  // namespace velkaro::runtime::machine
