// SPDX-License-Identifier: MIT
#include "app/scripts/script_lexer.h"

namespace velkaro::app {

namespace {
bool isBlank(char c) {
    // A carriage return counts as a blank, so a line that ends in CR LF gives no stray character
    // in its last token.
    return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

// A blank or comment line gives an empty list; nothing is returned only for a faulty line, and
// `error` is set in that case alone.
std::optional<std::vector<Token>> tokenize(const std::string& line, std::string& error) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') return tokens;

    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // The length is tested first, so a backslash at the very end of the line is an
                    // error and not a read past it.
                    if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
                        error = "unknown escape in quoted text (only \\\" and \\\\)";
                        return std::nullopt;
                    }
                    token.text += line[i++];
                } else {
                    token.text += c;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return std::nullopt;
            }
            // Refuses "a"b, which would otherwise split into two tokens without a blank between
            // them.
            if (i < line.size() && !isBlank(line[i])) {
                error = "quoted text must be followed by a blank";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && !isBlank(line[i])) token.text += line[i++];
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace velkaro::app
