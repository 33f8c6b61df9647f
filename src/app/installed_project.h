// SPDX-License-Identifier: MIT
#pragma once
// The installation's own files (the demo project under <prefix>/share/velkaro among them)
// belong to the package: a run would write its lock, its edits and its state into them, and
// the next upgrade would overwrite them or find them changed. A run works on a copy.

#include <filesystem>
#include <optional>
#include <string>

namespace velkaro::app {

// Why the project at `project` is not run: it lies in `installed` (the installation's data
// directory, or nothing for a run from the build tree), named directly or through links;
// "" for a project elsewhere.
std::string refusedAsInstalled(const std::filesystem::path& project,
                               const std::optional<std::filesystem::path>& installed);

}  // namespace velkaro::app
