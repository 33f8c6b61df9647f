// SPDX-License-Identifier: MIT
// The examples of docs/automation.md run as the document says: the Example prints what
// follows it, and every `call` of the command table runs on a created page, except what
// the document's "Not served yet" lists, which fails as listed there.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of the section headed `heading`, up to the next heading.
std::vector<std::string> section(const std::vector<std::string>& document,
                                 const std::string& heading) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : document) {
        if (line.starts_with("## "))
            inside = line == "## " + heading;
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

// The texts in backticks of `text`, in order.
std::vector<std::string> quoted(const std::string& text) {
    std::vector<std::string> found;
    const std::regex code("`([^`]+)`");
    for (std::sregex_iterator it(text.begin(), text.end(), code), end; it != end; ++it)
        found.push_back((*it)[1]);
    return found;
}

// One entry of "Not served yet": its command (the first text in backticks) and what a
// script meets (the last).
struct NotServed {
    std::string command;
    std::string failure;
};

std::vector<NotServed> notServed(const std::vector<std::string>& document) {
    std::vector<std::string> bullets;
    for (const std::string& line : section(document, "Not served yet")) {
        if (line.starts_with("- "))
            bullets.push_back(line);
        else if (!bullets.empty() && line.starts_with("  "))
            bullets.back() += line;
    }
    std::vector<NotServed> entries;
    for (const std::string& bullet : bullets) {
        const std::vector<std::string> codes = quoted(bullet);
        entries.push_back({codes.front(), codes.back()});
    }
    return entries;
}

// The indented blocks of a section, each as its lines' text joined with newlines.
std::vector<std::string> indentedBlocks(const std::vector<std::string>& lines) {
    std::vector<std::string> blocks;
    bool open = false;
    for (const std::string& line : lines) {
        const bool indented = line.starts_with("    ");
        if (indented && !open) blocks.emplace_back();
        if (indented) blocks.back() += line.substr(4) + "\n";
        open = indented;
    }
    return blocks;
}

const NotServed* notServedIn(const std::vector<NotServed>& entries, const std::string& script) {
    for (const NotServed& entry : entries)
        for (const std::string& line : linesOf(script))
            if (line == entry.command) return &entry;
    return nullptr;
}

// Runs `script` and checks it prints `expected`, or fails as `notServed` says.
void expectAsDocumented(const std::string& script, const std::string& expected,
                        const std::vector<NotServed>& entries) {
    const PanelResult result = DemoProjectCopy().run(script);
    if (const NotServed* gap = notServedIn(entries, script)) {
        EXPECT_EQ(result.status, 2) << "now served, strike it from the list: " << gap->command;
        EXPECT_NE(result.err.find(gap->failure), std::string::npos) << result.err;
    } else {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, expected);
    }
}

class DocumentedExamples : public ::testing::Test {
  protected:
    const std::vector<std::string> document_ =
        linesOf(readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "docs/automation.md"));
    const std::vector<NotServed> notServed_ = notServed(document_);
};

TEST_F(DocumentedExamples, TheExamplePrintsWhatFollowsIt) {
    const std::vector<std::string> blocks = indentedBlocks(section(document_, "Example"));
    ASSERT_EQ(blocks.size(), 2u);
    expectAsDocumented(blocks[0], blocks[1], notServed_);
}

TEST_F(DocumentedExamples, EveryCallOfTheCommandTableRuns) {
    std::vector<std::string> calls;
    for (const std::string& line : section(document_, "Commands"))
        for (const std::string& code : quoted(line))
            if (code.starts_with("call ") && code.find("CONTROL") == std::string::npos)
                calls.push_back(code);
    ASSERT_FALSE(calls.empty());
    for (const std::string& call : calls) {
        SCOPED_TRACE(call);
        expectAsDocumented("create\n" + call + "\n", "", notServed_);
    }
}

}  // namespace
}  // namespace velkaro::testing
