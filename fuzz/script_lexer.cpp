// SPDX-License-Identifier: MIT
// The automation-script tokenizer and value parser on any line.

#include "app/scripts/script_lexer.h"

#include <cstdint>
#include <string>

#include "app/scripts/script_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto tokens = velkaro::app::tokenize(line, error)) {
        for (const auto& token : *tokens) velkaro::app::parseValue(token);
    }
    return 0;
}
