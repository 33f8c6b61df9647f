// SPDX-License-Identifier: MIT
// The value tables and the example of docs/process-variables.md, as the document gives
// them, against the page: the values each variable's row names, and the example's script
// printing what the document says it prints.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

// Read from disk while the globals are initialised, before a test runs; the tests share this one
// copy, and the path is fixed at compile time.
const std::string kDocument =
    readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "docs/process-variables.md");

// The table row of `variable`.
std::string rowOf(const std::string& variable) {
    std::istringstream in(kDocument);
    // The name must fill the first cell, backticks and bars included, so a longer name that begins
    // alike is no match. Of two such rows the first is taken.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("| `" + variable + "` |")) return line;
    // ASSERT macros cannot stand in a function that returns a value, so this records the failure
    // and returns an empty row; the callers' checks on the number of matches then end their test.
    ADD_FAILURE() << "no row of " << variable;
    return "";
}

// Every match of `pattern` in `text`: the whole match and its groups.
std::vector<std::vector<std::string>> matches(const std::string& text, const std::string& pattern) {
    std::vector<std::vector<std::string>> all;
    const std::regex re(pattern);
    // The iterator points into `text`, so the groups are copied out as strings. Index 0 is the
    // whole match, index 1 the first group.
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
        std::vector<std::string> groups;
        for (const auto& group : *it) groups.push_back(group.str());
        all.push_back(groups);
    }
    return all;
}

TEST(DocumentedVariables, EachDateFormatShowsAsItsRowSays) {
    // A text such as "0 DD.MM.YYYY" gives group 1 "0", the value to set, and group 2 "DD.MM.YYYY",
    // the text the page must show for it.
    const auto formats = matches(rowOf("Ch-1.param_client<.formatdatum>"),
                                 R"(\b(\d) ([DMY]{2,4}[-./][DMY]{2,4}[-./][DMY]{2,4}))");
    ASSERT_EQ(formats.size(), 3u);
    ASSERT_NE(rowOf("Ch-1.param_client<.formatdatum>").find("any other value shows as 0"),
              std::string::npos);
    std::string script = shown(), expected;
    auto showWith = [&](const std::string& value, const std::string& text) {
        script += "set Ch-1.param_client<.formatdatum> " + value + "\nhide\nshow\n" +
                  "print FormatDatum.Text\n";
        expected += "FormatDatum.Text = " + text + "\n";
    };
    for (const auto& format : formats) showWith(format[1], format[2]);
    // Any other value must show as 0 does, so 7 expects the text of the first match. If the row
    // does not begin with 0, the placeholder makes the comparison fail.
    showWith("7", formats[0][1] == "0" ? formats[0][2] : "(0 is not first)");
    const PanelResult result = DemoProjectCopy().run(script);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

TEST(DocumentedVariables, ALanguageOfZeroStandsForItsRowsLocale) {
    std::string script = shown(), expected;
    for (const auto& [variable, shownAs] :
         {std::pair{"Ch-1.param_client<.sprache>", "Velkaro.AnzeigeSprache"},
          std::pair{"Ch-1.param_client<.hsprache>", "Velkaro.HeaderSprache"}}) {
        // "(0 stands for 1031)" would give "1031" as the value to expect.
        const auto zero = matches(rowOf(variable), R"(\(0 stands for (\d+)\))");
        ASSERT_EQ(zero.size(), 1u) << variable;
        script += std::string("set ") + variable + " 0\nhide\nshow\nprint " + shownAs + "\n";
        expected += std::string(shownAs) + " = " + zero[0][1] + "\n";
    }
    const PanelResult result = DemoProjectCopy().run(script);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

TEST(DocumentedVariables, TheJumpBitsAreTheRowsBits) {
    const std::string row = rowOf("Ch-1.int_linie<.li_b_sprung>");
    const auto faults = matches(row, R"(bit (\d) jump to new faults)");
    const auto warnings = matches(row, R"(bit (\d) to new warnings)");
    ASSERT_EQ(faults.size(), 1u);
    ASSERT_EQ(warnings.size(), 1u);
    std::string script = shown(), expected;
    for (const auto& [bit, faultsOn] :
         {std::pair{faults[0][1], true}, std::pair{warnings[0][1], false}}) {
        // One bit is set alone: bit 1 gives 1 << 1 = 2. One property must then be true and the
        // other false, so bits swapped in the row fail.
        script += "set Ch-1.int_linie<.li_b_sprung> " + std::to_string(1 << std::stoi(bit)) +
                  "\nhide\nshow\nprint Velkaro.SprungFehler\nprint Velkaro.SprungWarnung\n";
        expected += std::string("Velkaro.SprungFehler = ") + (faultsOn ? "true" : "false") +
                    "\nVelkaro.SprungWarnung = " + (faultsOn ? "false" : "true") + "\n";
    }
    const PanelResult result = DemoProjectCopy().run(script);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

TEST(DocumentedVariables, TheExamplePrintsWhatTheDocumentSays) {
    const auto example = matches(kDocument, R"(printf '([^']*)' > french\.txt)");
    const auto printed = matches(kDocument, R"(prints `([^`]*)`)");
    ASSERT_EQ(example.size(), 1u);
    ASSERT_EQ(printed.size(), 1u);
    // The captured text holds a backslash and an n as two characters; in the shell printf turns
    // them into a newline, so the test does the same.
    const std::string script = std::regex_replace(example[0][1], std::regex(R"(\\n)"), "\n");
    const PanelResult result = DemoProjectCopy().run(script);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, printed[0][1] + "\n");
}

}  // namespace
}  // namespace velkaro::testing
