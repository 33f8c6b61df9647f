// SPDX-License-Identifier: MIT
#pragma once
// A directory of the fuzz target's own for the files it hands its input in, made under the
// system's temporary directory at the first call and removed, with what it holds, when the
// process ends, so that neither a fuzzer's run nor the tests' replays leave files behind.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace velkaro::fuzzing {

inline const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path directory = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velkaro-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(scratchDirectory(), ignored);
                                      }) == 0;
    (void)removedAtExit;
    return directory;
}

}  // namespace velkaro::fuzzing
