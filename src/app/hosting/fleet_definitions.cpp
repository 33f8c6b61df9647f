// SPDX-License-Identifier: MIT
#include "app/hosting/fleet_definitions.h"

#include "base/text.h"
#include "storage/preset_defs.h"

namespace velkaro::app {

using runtime::fleet::DefinitionKey;
using runtime::fleet::DefinitionValues;

// Valid rows start at 1. A miss loads the rows of kMachineType from the database and looks once
// more, so a result below 1 means the key was not found there either.
int ComponentDefinitions::rowOf(const DefinitionKey& key) {
    std::int16_t r = INI_Daten_Lesen(key.varName, key.offset);
    if (r < 1) {
        INI_Datenbank_Einlesen(database_, ComponentDefinitions::kMachineType, "alle");
        r = INI_Daten_Lesen(key.varName, key.offset);
    }
    return r;
}

std::optional<DefinitionValues> ComponentDefinitions::read(const DefinitionKey& key) {
    const int r = rowOf(key);
    if (r < 1) return std::nullopt;
    const PresetDef& def = PresetDefTable(r);
    return DefinitionValues{def.Min, def.Max, def.Pass, def.abs_min, def.abs_max};
}

bool ComponentDefinitions::write(const DefinitionKey& key, const DefinitionValues& values) {
    const int r = rowOf(key);
    if (r < 1) return false;
    PresetDef& def = PresetDefTable(r);
    // Values already in the table count as written without a write-back; the absolute limits take
    // no part, as write() never changes them.
    if (def.Min == values.min && def.Max == values.max && def.Pass == values.pass) return true;
    const PresetDef before = def;
    def.Min = values.min;
    def.Max = values.max;
    def.Pass = values.pass;
    // Set before the write-back, because stored() compares against it while
    // INI_Datenbank_Schreiben runs.
    writing_ = key;
    stored_ = false;
    INI_Datenbank_Schreiben(database_, key.varName);
    writing_.reset();
    // What the write-back did not store stays as the database holds it.
    if (!stored_) def = before;
    return stored_;
}

void ComponentDefinitions::stored(const DefinitionKey& key) {
    // Letter case is ignored, so ZEIT_HH confirms zeit_hh, but the offset must agree: the
    // write-back is given the name alone.
    if (writing_ && writing_->offset == key.offset &&
        upperCase(writing_->varName) == upperCase(key.varName))
        stored_ = true;
}

}  // namespace velkaro::app
