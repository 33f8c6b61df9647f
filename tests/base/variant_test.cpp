// SPDX-License-Identifier: MIT
#include "base/variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "base/failure.h"

namespace velkaro {
namespace {

// The number of the failure a conversion raises, 0 when it succeeds.
int failureOf(const std::function<void()>& conversion) {
    // The conversion returns nothing, so a caller that needs the result stores it in a captured
    // variable. Exceptions other than Failure are not caught and fail the test.
    try {
        conversion();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is checked on the
// rounded number: 32767.4 becomes 32767 and fits, while 32767.5 becomes 32768 and fails with 6.
TEST(VariantTest, IntegerConversionRoundsHalvesToEvenAndChecksRange) {
    struct Case {
        const char* name;
        Variant value;
        int expected;  // the result, or the failure number when failure != 0
        int failure;
    } cases[] = {
        {"2.5 rounds down to even", 2.5, 2, 0},
        {"3.5 rounds up to even", 3.5, 4, 0},
        {"-2.5 rounds to -2", -2.5, -2, 0},
        {"Single 9.5 rounds to 10", 9.5f, 10, 0},
        {"numeric text with blanks", " 12 ", 12, 0},
        {"text with a fraction", "2.5", 2, 0},
        {"Boolean true is -1", true, -1, 0},
        {"Empty is 0", Variant(), 0, 0},
        {"upper bound", 32767.4, 32767, 0},
        {"overflow above", 32767.5, 0, 6},
        {"overflow of a Long", static_cast<std::int32_t>(40000), 0, 6},
        {"text that is no number", "abc", 0, 13},
        {"Null", Variant::null(), 0, 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int16_t result = 0;
        EXPECT_EQ(failureOf([&] { result = c.value.toInteger(); }), c.failure);
        // After a failure the assignment never took place, so result still holds its initial 0 and
        // says nothing about the conversion.
        if (c.failure == 0) {
            EXPECT_EQ(result, c.expected);
        }
    }
}

// Text may be a truth word in either letter case or a number, and other text such as "yes" fails
// with 13. Empty converts to false, but Null fails with 94.
TEST(VariantTest, BooleanConversion) {
    EXPECT_TRUE(Variant("True").toBoolean());
    EXPECT_TRUE(Variant("true").toBoolean());
    EXPECT_FALSE(Variant("FALSE").toBoolean());
    EXPECT_TRUE(Variant("1").toBoolean());
    EXPECT_TRUE(Variant(static_cast<std::int16_t>(-1)).toBoolean());
    EXPECT_FALSE(Variant(0.0).toBoolean());
    EXPECT_FALSE(Variant().toBoolean());
    EXPECT_EQ(failureOf([] { Variant("yes").toBoolean(); }), 13);
    EXPECT_EQ(failureOf([] { Variant::null().toBoolean(); }), 94);
}

// The text has just enough digits to read back as the same value in its own type. 0.8f gives "0.8"
// because it is treated as a Single; widened to a Double first, it would show extra digits. 0.1 +
// 0.2 needs all 17 digits to differ from 0.3. Plain notation still covers 0.000001, while 1e-7 and
// 1e15 switch to an exponent of at least two digits.
TEST(VariantTest, TextOfNumbersIsShortestRoundTripWithAPeriod) {
    struct Case {
        const char* name;
        Variant value;
        const char* text;
    } cases[] = {
        {"Single 0.8", 0.8f, "0.8"},
        {"Single 0.75 x 3000", 0.75f * 3000.0f, "2250"},
        {"Double 0.1 + 0.2", 0.1 + 0.2, "0.30000000000000004"},
        {"Double 2.5", 2.5, "2.5"},
        {"negative", -1676.25, "-1676.25"},
        {"small", 0.000001, "0.000001"},
        {"below the plain range", 1e-7, "1E-07"},
        {"above the plain range", 1e15, "1E+15"},
        {"Integer", static_cast<std::int16_t>(-7), "-7"},
        {"Boolean", true, "True"},
        {"Empty", Variant(), ""},
        {"Date", Variant(Variant::Date{46378.5}), "2026-12-22 12:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toString(), c.text);
    }
    // Null has no text and fails, whereas Empty in the table above gives "".
    EXPECT_EQ(failureOf([] { Variant::null().toString(); }), 94);
}

// Fixes the numeric values of the type enumeration, so reordering it fails here. The C++ type of
// the argument picks the Variant's type: an int16_t gives 2, a plain int 3, a float 4 and a double
// 5. The casts are needed because a bare 1 is an int.
TEST(VariantTest, TypesKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(Variant(static_cast<std::int16_t>(1)).type()), 2);
    EXPECT_EQ(static_cast<int>(Variant(1).type()), 3);
    EXPECT_EQ(static_cast<int>(Variant(1.0f).type()), 4);
    EXPECT_EQ(static_cast<int>(Variant(1.0).type()), 5);
    EXPECT_EQ(static_cast<int>(Variant(Variant::Date{1}).type()), 7);
    EXPECT_EQ(static_cast<int>(Variant("x").type()), 8);
    EXPECT_EQ(static_cast<int>(Variant(true).type()), 11);
    EXPECT_EQ(static_cast<int>(Variant(static_cast<std::uint8_t>(1)).type()), 17);
    EXPECT_EQ(typeName(VarType::Single), std::string("Single"));
    EXPECT_EQ(formatColour(rgb(192, 192, 192)), "192,192,192");
}

TEST(VariantTest, SingleOverflowAndDates) {
    // 1e300 is a valid Double but far above the largest Single, about 3.4e38; it must fail rather
    // than become infinity.
    EXPECT_EQ(failureOf([] { Variant(1e300).toSingle(); }), 6);
    // The serial counts days, with the time as a fraction: 46378 is 2026-12-22 and .5 is noon. The
    // toString table checks the same pair in the other direction.
    EXPECT_DOUBLE_EQ(Variant("2026-12-22 12:00:00").toDate().serial, 46378.5);
    EXPECT_EQ(failureOf([] { Variant("22.12.2026").toDate(); }), 13);
    // 2024 is a leap year as a multiple of 4, and 2000 as a multiple of 400. The other two days
    // are the ends of the accepted range, years 100 to 9999.
    for (const char* day : {"2024-02-29", "2000-02-29", "0100-01-01", "9999-12-31 23:59:59"})
        EXPECT_NO_THROW(Variant(day).toDate()) << day;
    // 1900 is a multiple of 100 but not of 400, so it has no 29 February. 0099-12-31 and
    // 10000-01-01 lie one day outside the range on either side.
    for (const char* noDay : {"2026-02-30", "2023-02-29", "1900-02-29", "2026-04-31",
                              "0000-01-01 00:00:00", "0099-12-31", "99999-01-01", "10000-01-01"})
        EXPECT_EQ(failureOf([=] { Variant(noDay).toDate(); }), 13) << noDay;
}

}  // namespace
}  // namespace velkaro
