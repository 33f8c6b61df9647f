// SPDX-License-Identifier: MIT
// make-jet-fixtures DIRECTORY: writes the converter's test databases into DIRECTORY.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "fixtures.h"

// The exit status is 2 for a wrong call, 1 for a failure reported on stderr and 0 otherwise. Files
// written before a failure stay in the directory.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-jet-fixtures DIRECTORY\n");
        return 2;
    }
    try {
        const std::filesystem::path directory = argv[1];
        std::filesystem::create_directories(directory);
        for (const auto& fixture : velkaro::jet_writer::jetFixtures()) {
            std::ofstream out(directory / fixture.fileName, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(fixture.bytes.data()),
                      static_cast<std::streamsize>(fixture.bytes.size()));
            // Flushing here brings out a failed open or write while it can still be thrown; the
            // stream's destructor would swallow it.
            if (!out.flush()) throw std::runtime_error("cannot write " + fixture.fileName);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-jet-fixtures: %s\n", error.what());
        return 1;
    }
    return 0;
}
