// SPDX-License-Identifier: MIT
// The automation scripts' tokens and values.

#include <gtest/gtest.h>

#include "app/scripts/script_lexer.h"
#include "app/scripts/script_values.h"

namespace velkaro::app {
namespace {

// A case without error text must give exactly its tokens; a case with error text must give no
// result and a message containing that text. Comment and blank lines are successes with an empty
// token list, which is not the same as a refused line.
TEST(ScriptSyntaxTest, LinesSplitIntoTokensWithQuotedText) {
    struct Case {
        const char* name;
        const char* line;
        std::vector<std::string> tokens;  // empty with `error` for a malformed line
        const char* error = "";
    } cases[] = {
        {"blanks separate",
         "  set  Ch-1.intern<.passwort>\t5 ",
         {"set", "Ch-1.intern<.passwort>", "5"}},
        {"quoted blanks and escapes", R"(set X "a \"b\" \\ c")", {"set", "X", R"(a "b" \ c)"}},
        {"an empty quoted text", R"(set X "")", {"set", "X", ""}},
        {"a comment", "  # create", {}},
        {"a blank line", "   ", {}},
        {"an unclosed quote", R"(set X "open)", {}, "unterminated quoted text"},
        {"an unknown escape", R"(set X "a\n")", {}, "unknown escape"},
        {"text glued to a quote", R"(set X "a"b)", {}, "followed by a blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto tokens = tokenize(c.line, error);
        if (*c.error) {
            EXPECT_FALSE(tokens);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // A refused line has no token list, so the dereference further down must not be
            // reached.
            continue;
        }
        ASSERT_TRUE(tokens) << error;
        std::vector<std::string> texts;
        for (const Token& t : *tokens) texts.push_back(t.text);
        EXPECT_EQ(texts, c.tokens);
    }
}

// An unquoted number takes the narrowest type that holds it: -32768 still fits 16 bits, 32768
// becomes a Long, and 3000000000 exceeds 2147483647 and is refused rather than turned into a
// Double.
TEST(ScriptSyntaxTest, ValuesTakeTheirTypeFromTheirSpelling) {
    struct Case {
        const char* name;
        Token token;
        // No value means the spelling is refused; null and empty are values of their own.
        std::optional<Variant> value;
    } cases[] = {
        {"null", {"null"}, Variant::null()},
        {"empty", {"empty"}, Variant()},
        {"true", {"true"}, Variant(true)},
        {"an Integer", {"-32768"}, Variant(static_cast<std::int16_t>(-32768))},
        {"a Long beyond 16 bits", {"32768"}, Variant(32768)},
        {"a Double", {"2.5"}, Variant(2.5)},
        {"a colour", {"0,255,0"}, Variant(rgb(0, 255, 0))},
        {"quoted text stays text", {"5", true}, Variant("5")},
        {"a colour part out of range", {"0,256,0"}, std::nullopt},
        {"a colour of two parts", {"1,2"}, std::nullopt},
        {"beyond a Long", {"3000000000"}, std::nullopt},
        {"a word", {"five"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseValue(c.token), c.value);
    }
}

// A single-precision 0.8 prints in its short form, without the digits that widening it to double
// would show, and null prints as no text at all.
TEST(ScriptSyntaxTest, PrintedValues) {
    EXPECT_EQ(printed(Variant(0.8f)), "0.8");
    EXPECT_EQ(printed(Variant(false)), "false");
    EXPECT_EQ(printed(Variant::null()), "");
}

}  // namespace
}  // namespace velkaro::app
