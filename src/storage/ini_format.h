// SPDX-License-Identifier: MIT
#pragma once
// The ini file format as the model reads and writes it: a section line holds "[" and "]",
// an entry line holds "=" (name before the first "=", value after it, neither trimmed),
// every other line is kept as it stands. Read with lines ending in CR, LF or CRLF, written
// with CRLF.

#include <string>
#include <string_view>

#include "storage/ini_model.h"

namespace velkaro {

// Reads the lines of `bytes` into `model`, which must be empty and keeps the bytes (the
// entries' values view them). Throws Failure 9 (Subscript
// out of range) for a section beyond 1000 or an entry beyond 10000, and Failure 5 (Invalid
// procedure call or argument) for a section line without "]" after its first "["; the
// model then keeps the lines read before.
void readIniLines(IniModel& model, std::string bytes);

// The file's bytes for `model`: entries before the first section, then each section line
// followed by its entries' lines, the kept lines back where they stood; lines end in CRLF.
std::string iniFileText(const IniModel& model);

// Throws Failure 9 when `sections` more sections or `entries` more entries would exceed
// the model's limits.
void requireRoom(const IniModel& model, int sections, int entries);

}  // namespace velkaro
