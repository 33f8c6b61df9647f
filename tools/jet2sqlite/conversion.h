// SPDX-License-Identifier: MIT
#pragma once
// The conversion of a Microsoft Jet database into the runtime's SQLite form: every user
// table with its columns, their values and the order of their rows.

#include <cstddef>
#include <filesystem>
#include <iosfwd>

#include "jet2sqlite/temporary_file.h"

namespace velkaro::jet2sqlite {

struct ConversionSummary {
    std::size_t tables = 0;
    std::size_t rows = 0;
    std::size_t unreadableDates = 0;  // each reported and stored as NULL
};

// Converts the Jet database `input` into a new SQLite database `output`. A table's rows get
// rowids in the order Jet stores them. Each Date/Time value that lies outside Jet's calendar
// is reported on `warnings` (one line naming table, row and column) and stored as NULL.
//
// The Jet database is read in a child process (mdbtools cannot be trusted with a damaged
// file), given 60 s and 1 GB of memory; a reader that crashes or exceeds them ends the
// conversion with ConversionError "<input>: damaged Jet database (its reader ...)".
//
// The output appears only complete: it is written in one transaction into a temporary file
// beside it and renamed into place after the commit. Throws ConversionError with a message
// naming the file (an input that is no Jet database, an output that exists and may not be
// replaced, a damaged table, a failed write); no output or temporary file is left then.
// Even Overwrite::Allow replaces only a regular file, and never the input itself.
ConversionSummary convertJetToSqlite(const std::filesystem::path& input,
                                     const std::filesystem::path& output, Overwrite overwrite,
                                     std::ostream& warnings);

}  // namespace velkaro::jet2sqlite
