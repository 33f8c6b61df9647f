// SPDX-License-Identifier: MIT
// The write-back of the preset definitions: the page's edited copies go into the
// component's table by name, become the numeric inputs' entry limits, and the whole table
// is written into the definition database.

#include "common/guard.h"
#include "panel/preset_items.h"
#include "panel/velkaro.h"

namespace velkaro {

namespace {

bool hasNumericInput(int item) {
    return item == Sprachwiederholung || (item >= Tag && item <= Sekunde);
}

}  // namespace

void Velkaro::EingabegrenzenSetzen(Guard& g, int item) {
    if (g.test([&] { return hasNumericInput(item); })) {
        g([&] {
            element(Sollwert, item).setLowerLimit(Variant(ItemDefs.at(item).Min).toString());
        });
        g([&] {
            element(Sollwert, item).setUpperLimit(Variant(ItemDefs.at(item).Max).toString());
        });
    }
}

void Velkaro::IniSchreiben() {
    Guard g("IniSchreiben");
    for (int item = 1; item <= kPresetItems; ++item) {
        std::int16_t r = -1;
        g([&] { r = INI_Daten_Lesen(kDefinitionName.at(item), 0); });
        if (g.test([&] { return r > 0; })) g([&] { PresetDefTable(r) = ItemDefs.at(item); });
        EingabegrenzenSetzen(g, item);
    }
    g([&] { INI_Datenbank_Schreiben(OcxName + "\\" + OcxName + ".mdb", "alle"); });
}

}  // namespace velkaro
