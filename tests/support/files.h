// SPDX-License-Identifier: MIT
#pragma once
// Whole files for tests: written with their directories, read back as bytes.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velkaro::testing {

// Writes `bytes` to `path`, creating its directories; returns the path as text.
inline std::string writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// The bytes of the file at `path`; "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velkaro::testing
