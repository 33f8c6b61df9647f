// SPDX-License-Identifier: MIT
#pragma once
// The languages the operator can choose: the rows of the HMI project's language table,
// read into the component-wide LanguageCatalogue, which the page and the flag controls use
// to show and pick languages. The table stays open from the reading until the page
// terminates, so that a new flag number of a language can be written back into it.

#include <array>
#include <cstdint>
#include <string>

#include "base/registration.h"
#include "base/variant.h"
#include "storage/project_table.h"

namespace velkaro {

// One language of the catalogue.
struct Language {
    VELKARO_NAMES(Language);
    std::int16_t LCID = 0;  // the locale number, e.g. 1031
    VELKARO_FIELD(LCID, Number);
    double KBLayout = 0;  // the keyboard-layout number
    VELKARO_FIELD(KBLayout, Number);
    std::string Font;  // the font name
    VELKARO_FIELD(Font, Text);
    std::int16_t Flag = 0;  // the number of the language's flag picture
    VELKARO_FIELD(Flag, Number);
};

class LanguageCatalogueData {
    VELKARO_NAMES(LanguageCatalogueData);

  public:
    static constexpr int kLanguages = 5;

    // Entry `i`, 1 to 5. Throws Failure 9 (subscript out of range) for any other number.
    Language& operator()(int i);

    // The number of entries read; never more than 5.
    std::int16_t Count = 0;
    VELKARO_FIELD(Count, Number);
    // The open language table (database and query), and the bookmark of its first row.
    ProjectTable Sprachtabelle;
    std::string ErsteZeile;

  private:
    std::array<Language, kLanguages> entries_{};
};

// Component-wide, shared by all controls: LanguageCatalogue.Count, LanguageCatalogue(1).LCID.
extern LanguageCatalogueData LanguageCatalogue;
VELKARO_COMPONENT_TABLE(LanguageCatalogue);

// (Re)reads the catalogue. When "Parameter\Program.ini" says VWStudio=TRUE (any case) in
// [Project], the languages are the rows of TcfgLanguages in "Program\Panvex.vws", otherwise
// those of TLanguages in "Program\Panvex.mdb" (also when the ini file or the key is
// missing). Releases the table of an earlier reading and keeps the new one open. Entries
// follow the table's row order; an empty cell gives 0, 0, "" or 0. Failures are reported
// under "SprachenEinlesen": a database or table that cannot be opened leaves Count 0, a
// value that does not fit its field (an LCID above 32767) leaves that field as it was.
// Rows beyond the fifth cannot be held: each of their columns is reported and Count
// stays 5, so that no user indexes past the catalogue.
void SprachenEinlesen();

// Writes `Wert` into the column `Spalte` of the row `Zeile` rows after the first row of the
// open language table (Zeile 2 is the third language). The value is bound, never spliced
// into SQL; `Spalte` must name a column of the table. The entries in memory stay as they
// are until the next SprachenEinlesen. Without an open table, with a row outside the table
// or an unknown column, the failure is reported once under "DatenSchreiben" and nothing is
// written.
void DatenSchreiben(std::int16_t Zeile, const std::string& Spalte, const Variant& Wert);

// Closes the open language table. Failures of closing are reported under "DatenClose";
// without an open table it does nothing.
void DatenClose();

// Closes the table without reports and empties the catalogue: Count 0, every entry new.
void resetLanguageCatalogue();

}  // namespace velkaro
