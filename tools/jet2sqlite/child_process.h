// SPDX-License-Identifier: MIT
#pragma once
// Work that cannot be trusted with every input (mdbtools on a damaged Jet database may
// crash, loop or allocate without end) done in a child process under a time and a memory
// limit, its answer passed back as text.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace velkaro::jet2sqlite {

struct ChildLimits {
    std::chrono::seconds time{60};
    std::size_t residentBytes = std::size_t{1} << 30;
};

// Runs `work` in a child process and returns the text it returned. Throws ConversionError
// naming `what` and the reason when the child crashed, was killed, or exceeded a limit (it
// is then killed).
//
// The child dies with this process (killed, crashed, interrupted) and then removes
// `leftover`, the file its work writes, which this process can no longer remove.
std::string runInChild(const std::function<std::string()>& work, const ChildLimits& limits,
                       const std::string& what, const std::filesystem::path& leftover);

}  // namespace velkaro::jet2sqlite
