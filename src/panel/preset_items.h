#pragma once
// PresetItem: the settings of the page that have a preset definition, numbered 1 to 13.
// The number indexes ItemDefs and the control arrays; the definition of item i is the row
// of the PresetDefTable whose var_name is its definition name (ignoring case) and whose
// offset_or_bitno is 0. The header language is row 14 where a loop needs it.

#include <array>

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

}  // namespace velkaro
