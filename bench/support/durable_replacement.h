// SPDX-License-Identifier: MIT
#pragma once
// The floor of every durable file write: the file replaced the bare way.

#include <filesystem>
#include <string>

namespace velkaro::bench {

// Writes `bytes` to a temporary file beside `file`, fsyncs it, renames it over `file` and
// fsyncs the directory. Throws std::runtime_error when a step fails.
void replaceDurably(const std::filesystem::path& file, const std::string& bytes);

}  // namespace velkaro::bench
