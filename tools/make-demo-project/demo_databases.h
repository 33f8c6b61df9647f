// SPDX-License-Identifier: MIT
#pragma once
// The demo project's databases, as SQLite files at the names the page uses.

#include <filesystem>

namespace velkaro::demo {

// "Program\Texts.db": table TTexts (TextKey, LCID, Text) with pageTexts(flags) in all
// five languages.
void writeTextDatabase(const std::filesystem::path& path, int flags);

// "Velkaro\Velkaro.mdb": table PRESET_DEFS with the definitions of the thirteen settings
// for machine types 0 and 3.
void writePresetDefinitions(const std::filesystem::path& path);

// "Program\Panvex.mdb" (table TLanguages) and "Program\Panvex.vws" (table TcfgLanguages):
// the project's five languages with their keyboard layouts, fonts and flags.
void writeLanguageTable(const std::filesystem::path& path, const char* table);

// Each throws std::runtime_error when a file cannot be written.

}  // namespace velkaro::demo
