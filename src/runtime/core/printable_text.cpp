// SPDX-License-Identifier: MIT
#include "runtime/core/printable_text.h"

namespace velkaro::runtime {

namespace {

// Walks the text once, looking one byte ahead, and copies what needs no escape unchanged,
// including other UTF-8 bytes. appendHex writes a byte as two digits, high four bits first, so
// 0x1B becomes \x1B.
void appendHex(std::string& out, const char* prefix, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += prefix;
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

}  // namespace

std::string printableLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // At the end of the text this is 0, so a last lone C2 is copied as it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == '\n' || c == '\r') {
            out += ' ';
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, "\\x", c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            appendHex(out, "\\u00", next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace velkaro::runtime
