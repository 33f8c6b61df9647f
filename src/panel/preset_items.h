// SPDX-License-Identifier: MIT
#pragma once
// PresetItem: the settings of the page that have a preset definition, numbered 1 to 13.
// The number indexes ItemDefs and the control arrays; the definition of item i is the row
// of the PresetDefTable whose var_name is its definition name (ignoring case) and whose
// offset_or_bitno is 0. The header language is row 14 where a loop needs it.

#include <array>

#include "storage/preset_defs.h"

namespace velkaro {

enum PresetItem : int {
    Anzeigesprache = 1,
    Sprachwiederholung = 2,
    Hintergrundgrafik = 3,
    Datumsformat = 4,
    Tag = 5,
    Monat = 6,
    Jahr = 7,
    Stunde = 8,
    Minute = 9,
    Sekunde = 10,
    Liniengruppe = 11,
    SprungNeueFehler = 12,
    SprungNeueWarnungen = 13,
    Headersprache = 14,
};

inline constexpr int kPresetItems = 13;

// The definition name of each item, 1 to 13.
inline constexpr std::array<const char*, kPresetItems + 1> kDefinitionName = {
    "",
    "Ch-1.param_client<.sprache>",
    "Ch-1.param_client<.sprachwiederholung>",
    "Ch-1.param_client<.hintergrundgrafik>",
    "Ch-1.param_client<.formatdatum>",
    "datum_dd",
    "datum_mm",
    "datum_yy",
    "zeit_hh",
    "zeit_mm",
    "zeit_ss",
    "kopf",
    "sprungfehler",
    "sprungwarnung",
};

// The engineer's access level: the only one that may change a setting whose definition is
// missing.
inline constexpr std::int16_t kEngineerLevel = 5;

// The definition item `item` has while none can be read: changed only by the engineer, and
// a date or time part within its natural range (hours 0 to 23 and so on).
inline PresetDef closedDefinition(int item) {
    struct Range {
        double low, high;
    };
    static constexpr std::array<Range, Sekunde + 1> kNatural = {
        {{}, {}, {}, {}, {}, {1, 31}, {1, 12}, {1970, 2099}, {0, 23}, {0, 59}, {0, 59}}};
    PresetDef d;
    d.var_name = kDefinitionName.at(item);
    d.Pass = kEngineerLevel;
    if (item >= Tag && item <= Sekunde) {
        d.abs_min = d.Min = kNatural.at(item).low;
        d.abs_max = d.Max = kNatural.at(item).high;
    }
    return d;
}

}  // namespace velkaro
