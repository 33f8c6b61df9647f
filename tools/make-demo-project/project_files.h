// SPDX-License-Identifier: MIT
#pragma once
// The demo project's ini files.

#include <filesystem>

namespace velkaro::demo {

// "Parameter\Program.ini": the kind of project (VWStudio) and the line-display entries,
// CRLF line ends as the page writes them.
void writeProgramIni(const std::filesystem::path& path);

// "Velkaro\Velkaro.ini": the footer keys in use on machines 0 and 3 and their pictures.
void writeFooterKeyIni(const std::filesystem::path& path);

// "velkaro-project.ini": the runtime's access protection and the process variables'
// values at start, after the comment line `title`.
void writeRuntimeSettings(const std::filesystem::path& path, const char* title);

// Each throws std::runtime_error when the file cannot be written.

}  // namespace velkaro::demo
