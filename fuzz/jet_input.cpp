// SPDX-License-Identifier: MIT
// The Jet converter's input on any bytes: a damaged database ends in a clear refusal
// (ConversionError), never a crash or a hang, and leaves no output behind.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "jet2sqlite/conversion.h"
#include "jet2sqlite/conversion_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool utf8 = setenv("MDBICONV", "UTF-8", 1) == 0;
    static const std::string stem = "/tmp/fuzz_jet_input-" + std::to_string(::getpid());
    (void)utf8;
    const std::filesystem::path input = stem + ".mdb", output = stem + ".sqlite";
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::ostringstream warnings;
    try {
        velkaro::jet2sqlite::convertJetToSqlite(input, output,
                                                velkaro::jet2sqlite::Overwrite::Allow, warnings);
    } catch (const velkaro::jet2sqlite::ConversionError&) {
        if (std::filesystem::exists(output)) std::abort();  // a refusal leaves no output
    }
    std::filesystem::remove(output);
    return 0;
}
