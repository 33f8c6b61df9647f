// SPDX-License-Identifier: MIT
#pragma once
// The preset definitions: for each setting of the page the limits the operator may enter,
// the absolute range of those limits and the access level needed to change it. All
// machines' definitions live in table PRESET_DEFS of the component's database; the page
// loads those of its machine type into the component-wide PresetDefTable, looks up the row
// of each setting and writes changed limits and levels back.

#include <array>
#include <cstdint>
#include <string>

#include "base/registration.h"
#include "base/variant.h"

namespace velkaro {

// One row of PRESET_DEFS as held in memory.
struct PresetDef {
    VELKARO_NAMES(PresetDef);
    std::string Bookmark;  // the database's bookmark of the row, to find it again
    VELKARO_FIELD(Bookmark, Text);
    std::string var_name;  // the host variable the definition belongs to
    VELKARO_FIELD(var_name, Text);
    std::int16_t offset_or_bitno = 0;
    VELKARO_FIELD(offset_or_bitno, Number);
    double abs_min = 0;  // lowest value Min may be given
    VELKARO_FIELD(abs_min, Number);
    double abs_max = 0;  // highest value Max may be given
    VELKARO_FIELD(abs_max, Number);
    double Min = 0;  // lowest value the operator may enter
    VELKARO_FIELD(Min, Number);
    double Max = 0;  // highest value the operator may enter
    VELKARO_FIELD(Max, Number);
    std::int16_t Pass = 0;  // lowest access level that may change the setting
    VELKARO_FIELD(Pass, Number);
};

class PresetDefTableData {
    VELKARO_NAMES(PresetDefTableData);

  public:
    static constexpr int kRows = 1000;

    // Row `r`, 1 to 1000. Throws Failure 9 (subscript out of range) for any other number.
    PresetDef& operator()(int r);

    // The number of rows loaded. Rows above it keep what an earlier load left in them.
    std::int16_t Count = 0;
    VELKARO_FIELD(Count, Number);

  private:
    std::array<PresetDef, kRows> rows_{};
};

// Component-wide, shared by all controls: PresetDefTable.Count, PresetDefTable(3).var_name.
extern PresetDefTableData PresetDefTable;
VELKARO_COMPONENT_TABLE(PresetDefTable);

// Loads the rows of PRESET_DEFS (in the order the query returns them) whose machine_type
// equals `Maschinentyp` and, unless `Variable` is exactly "alle", whose var_name equals
// `Variable` (case counts) into rows 1, 2, ... of PresetDefTable; returns Count. The database
// picks the rows. `Datenbank` is relative to the project directory. A numeric machine_type
// compares numerically with a `Maschinentyp` that is a number ("0" finds 0), any other as
// text; an empty machine_type or var_name equals nothing. Failures are reported under
// "INI_Datenbank_Einlesen": a database or query that cannot be opened leaves Count 0; a
// cell that cannot be converted leaves only that field of its row as it was. Matching rows
// beyond the 1000th cannot be held: the first of them is reported once, reading ends there
// and Count stays 1000.
std::int16_t INI_Datenbank_Einlesen(const std::string& Datenbank, const std::string& Maschinentyp,
                                    const std::string& Variable);

// The number (1 to Count) of the last row whose var_name equals `Variable` without regard
// to case and whose offset_or_bitno equals `Offset`; -1 when there is none.
std::int16_t INI_Daten_Lesen(const std::string& Variable, std::int16_t Offset);

// Writes abs_max, abs_min, offset_or_bitno, Max, Min and Pass of the rows 1 to Count whose
// var_name equals `Variable` without regard to case (every row when `Variable` is exactly
// "alle") back into their database rows, found by bookmark; nothing else of a row changes.
// Only rows whose fields differ from what the last load (or write-back) gave them are
// written, and each only while its database row still holds the machine type, var_name and
// values that were read from it: a row another program renumbered is found again by those
// (and written there when exactly one row holds them), a row it changed meanwhile keeps the
// other program's values (3197), one not found again is left (3167); each is reported under
// "INI_Datenbank_Schreiben" and the other rows are still written. All rows are written in one
// transaction, so that an interrupted write-back leaves the database wholly as it was; a
// transaction that cannot begin (the database locked by another process beyond the wait) is
// reported and nothing is written, and so is a row that the database cannot store (a full
// disk, 3026): it is reported once and the whole write-back rolled back.
void INI_Datenbank_Schreiben(const std::string& Datenbank, const std::string& Variable);

// Empties the table: Count 0 and every row as a new PresetDef.
void resetPresetDefTable();

}  // namespace velkaro
