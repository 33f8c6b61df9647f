// SPDX-License-Identifier: MIT
#pragma once
// The whole demo HMI project that velkaro-panel opens with --project, and the minimal
// project that velkaro-panel --new-project starts an engineer's project with.

#include <filesystem>

namespace velkaro::demo {

// Writes every file of the demo project below `root`, its one documented user included,
// creating folders as needed and replacing files of the same names; other files are left
// alone. Writing the project again gives byte-identical files. Throws std::runtime_error
// when a file cannot be written.
void writeDemoProject(const std::filesystem::path& root);

// The same project with only what a project needs: the flags of its five languages (the
// demo has 30, so that the flag list scrolls) and settings that name it a new project; it
// has no user, whose secret would be known to all.
void writeMinimalProject(const std::filesystem::path& root);

}  // namespace velkaro::demo
