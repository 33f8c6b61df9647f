// SPDX-License-Identifier: MIT
// Text made fit for one line of a report, the log and standard error.

#include "runtime/core/printable_text.h"

#include <gtest/gtest.h>

namespace velkaro::testing {
namespace {

TEST(PrintableLine, ControlCharactersAreWrittenOutAndLineBreaksBecomeBlanks) {
    const struct {
        std::string text, printed;
    } cases[] = {
        {"Fehler in Zeile 3: Wert 'ÄÖÜ' € C:\\Velkaro",
         "Fehler in Zeile 3: Wert 'ÄÖÜ' € C:\\Velkaro"},
        {"two\r\nlines\n", "two  lines "},
        {"\x1B[31mred\x1B[0m", "\\x1B[31mred\\x1B[0m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there, bell\x07, delete\x7F", "tab\\x09here, bell\\x07, delete\\x7F"},
        {"C1 \xC2\x9B"
         "31m and \xC2\x85 next line, \xC2\xA0 a blank",
         "C1 \\u009B31m and \\u0085 next line, \xC2\xA0 a blank"},
        {"\xC2", "\xC2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(runtime::printableLine(c.text), c.printed);
    }
}

}  // namespace
}  // namespace velkaro::testing
