#pragma once
// The whole demo HMI project that velkaro-panel opens with --project.

#include <filesystem>

namespace velkaro::demo {

// Writes every file of the demo project below `root`, creating folders as needed and
// replacing files of the same names; other files are left alone. Writing the project again
// gives byte-identical files. Throws std::runtime_error when a file cannot be written.
void writeDemoProject(const std::filesystem::path& root);

}  // namespace velkaro::demo
