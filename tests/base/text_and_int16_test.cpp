// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/int16.h"
#include "base/text.h"

namespace velkaro {
namespace {

// Pins the edge cases of the text helpers and of the checked 16-bit conversion. Case folding
// touches ASCII letters only, trimming comes in two strengths, and int16 fails instead of wrapping
// around.
TEST(TextTest, CaseFoldsAsciiLettersOnly) {
    EXPECT_EQ(upperCase("Sprache_1 \xe4\xfc"), "SPRACHE_1 \xe4\xfc");
    EXPECT_TRUE(equalsIgnoringCase("BackColor", "BACKCOLOR"));
    EXPECT_FALSE(equalsIgnoringCase("\xe4", "\xc4"));  // ä and Ä in the panel's ANSI bytes
    EXPECT_FALSE(equalsIgnoringCase("Flag", "Flags"));
}

TEST(TextTest, TrimsBlanksOrBlanksAndTabs) {
    // Only spaces are trimmed: the last one goes, then the tab stops the trimming and stays.
    EXPECT_EQ(trimBlanks("  a b \t "), "a b \t");
    EXPECT_EQ(trimBlanks("   "), "");
    EXPECT_EQ(trimBlanksAndTabs("\t a b \t"), "a b");
    EXPECT_EQ(trimBlanksAndTabs(" \t "), "");
}

TEST(TextTest, SplitsLinesAtCrOrLfOrCrLf) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(splitLines("a\r\nb\rc\n\nd"), (Lines{"a", "b", "c", "", "d"}));
    // A line end closes a line and opens no further one. CR LF counts once, so "\r\n\r" holds two
    // empty lines, not three.
    EXPECT_EQ(splitLines("a\n"), Lines{"a"});
    EXPECT_EQ(splitLines("\r\n\r"), (Lines{"", ""}));
    EXPECT_TRUE(splitLines("").empty());
}

TEST(Int16Test, FailsWithOverflowOutsideItsRange) {
    EXPECT_EQ(int16(-32768), -32768);
    EXPECT_EQ(int16(32767), 32767);
    for (std::int32_t outside : {-32769, 32768}) {
        SCOPED_TRACE(outside);
        try {
            int16(outside);
            // Without this, a conversion that wrongly succeeded would skip the catch block and
            // pass unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, 6);
        }
    }
}

}  // namespace
}  // namespace velkaro
