// SPDX-License-Identifier: MIT
#pragma once
// What the last load of the preset definitions read from each database row: the cells by
// which the write-back checks that a row is still the row that was read and unchanged since,
// and the written fields as the load left them in the PresetDefTable, by which it tells the
// rows the page changed.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/variant.h"
#include "storage/preset_defs.h"

namespace velkaro {

// The columns that identify a definition, and those the write-back writes, in the order of
// the cells below.
inline const std::vector<std::string> kPresetKeyColumns = {"machine_type", "var_name"};
inline const std::vector<std::string> kPresetWrittenColumns = {
    "abs_max", "abs_min", "offset_or_bitno", "Max", "Min", "Pass"};

// The written fields of a definition, in the order of kPresetWrittenColumns.
struct WrittenFields {
    double abs_max = 0, abs_min = 0;
    std::int16_t offset_or_bitno = 0;
    double Max = 0, Min = 0;
    std::int16_t Pass = 0;

    explicit WrittenFields(const PresetDef& def)
        : abs_max(def.abs_max),
          abs_min(def.abs_min),
          offset_or_bitno(def.offset_or_bitno),
          Max(def.Max),
          Min(def.Min),
          Pass(def.Pass) {}
    bool operator==(const WrittenFields&) const = default;
    std::array<Variant, 6> cells() const {
        return {abs_max, abs_min, offset_or_bitno, Max, Min, Pass};
    }
};

struct PresetRowRead {
    std::string bookmark;
    std::array<Variant, 2> key;    // machine_type, var_name as stored
    std::array<Variant, 6> cells;  // the written columns as stored
    WrittenFields fields;          // those of the table row as the load filled it
};

// Element r - 1 for table row r; each load begins it anew.
extern std::vector<PresetRowRead> PresetRowsRead;

// What was read from the database row of `def` (found by its bookmark, at element r - 1
// where the table row still holds it); nullptr when the last load did not read it.
PresetRowRead* presetRowRead(int r, const PresetDef& def);

}  // namespace velkaro
