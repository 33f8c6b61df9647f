// SPDX-License-Identifier: MIT
#pragma once
// Splits an automation-script line into tokens: separated by blanks; a token holding blanks
// is written in double quotes, with \" and \\ inside.

#include <optional>
#include <string>
#include <vector>

namespace velkaro::app {

struct Token {
    std::string text;
    bool quoted = false;  // written in double quotes
};

// The tokens of `line`, or nothing with `error` set when a quote is not closed or an escape
// is unknown. A blank line or a comment ("#" first) gives no tokens.
std::optional<std::vector<Token>> tokenize(const std::string& line, std::string& error);

}  // namespace velkaro::app
