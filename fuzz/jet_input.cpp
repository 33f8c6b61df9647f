// SPDX-License-Identifier: MIT
// The Jet converter's input on any bytes: a damaged database ends in a clear refusal
// (ConversionError), never a crash or a hang, and leaves no output behind.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "jet2sqlite/conversion.h"
#include "jet2sqlite/conversion_error.h"
#include "scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool utf8 = setenv("MDBICONV", "UTF-8", 1) == 0;
    (void)utf8;
    const std::filesystem::path input = velkaro::fuzzing::scratchDirectory() / "input.mdb",
                                output = velkaro::fuzzing::scratchDirectory() / "output.sqlite";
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
