// SPDX-License-Identifier: MIT
#pragma once
// Temporary directories, files and metafiles for the runtime's service tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace velkaro::testing {

// A picture of width x height pixels in one colour, encoded in `format` ("BMP", "PNG").
std::string encoded(int width, int height, const char* format);

// A file of tests/runtime_services/data.
std::string dataFile(const std::string& name);

// Creates the SQLite database `relative` below `dir` by running `sql`; returns its path.
std::string sqliteDatabase(const TempDir& dir, const std::string& relative, const char* sql);
// The SQL of a TTexts table holding `rows` ("('Velkaro.1', 1033, 'Language')"; "" for none).
std::string textsTable(const std::string& rows = "");

// Windows metafiles, built record by record.
namespace wmf {
// One record: its size in words, its function and its parameters.
std::string record(std::uint16_t function, const std::vector<std::int16_t>& parameters = {});
// A metafile header and `records` (the end-of-file record is not added).
std::string standard(const std::vector<std::string>& records);
// A placeable metafile: its frame 0, 0, width, height at `unitsPerInch`, then standard().
std::string placeable(std::int16_t width, std::int16_t height, std::uint16_t unitsPerInch,
                      const std::vector<std::string>& records);
// Records that fill a width x height window with a red rectangle, and the end of file.
std::vector<std::string> redRectangle(std::int16_t width, std::int16_t height);
}  // namespace wmf

}  // namespace velkaro::testing
