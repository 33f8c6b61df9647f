// SPDX-License-Identifier: MIT
// Input presentation: every input of the page operable or locked by the access level,
// drawn black, grey or (a changed value not yet applied) green.

#include "common/access_protection.h"
#include "common/guard.h"
#include "panel/preset_items.h"
#include "panel/velkaro.h"

namespace velkaro {

namespace {

constexpr Colour kGrey = rgb(128, 128, 128);
constexpr Colour kBlack = rgb(0, 0, 0);
constexpr Colour kGreen = rgb(0, 128, 0);

bool isDateOrTime(int row) {
    return row >= Tag && row <= Sekunde;
}

}  // namespace

// A row is locked only while access protection is in force: by a Pass above the level, the
// date and time also on a panel without clock entry, the header language below or above the
// engineering level.
bool Velkaro::ZeileGesperrt(int Zeile) const {
    if (!ZugriffsschutzAktiv) return false;
    if (Zeile == Headersprache) return PasswortStufe != kEngineerLevel;
    if (isDateOrTime(Zeile) && !UhrzeitEingabe) return true;
    return ItemDefs.at(Zeile).Pass > PasswortStufe;
}

std::optional<std::int16_t> Velkaro::NoetigeStufe(int Zeile) const {
    if (isDateOrTime(Zeile) && !UhrzeitEingabe) return std::nullopt;
    return ItemDefs.at(Zeile).Pass;
}

void Velkaro::EingabeDarstellen(bool MitGruen) {
    Guard g("EingabeDarstellen");
    // The green rule: an operable value turns black unless it is green and stays so.
    // `control` gives the input, inside the guarded statements.
    auto blackUnlessKeptGreen = [&](auto control) {
        if (g.test([&] { return control().foreColor() != kGreen || !MitGruen; }))
            g([&] { control().setForeColor(kBlack); });
    };
    auto separators = [&](Colour colour) {
        g([&] { element(DatumTrenn, 1).setForeColor(colour); });
        g([&] { element(DatumTrenn, 2).setForeColor(colour); });
        g([&] { element(UhrTrenn, 1).setForeColor(colour); });
        g([&] { element(UhrTrenn, 2).setForeColor(colour); });
    };

    for (int row = 1; row <= Headersprache; ++row) {
        const bool locked = g.test([&] { return ZeileGesperrt(row); });
        const bool enabled = !locked;
        const Colour colour = locked ? kGrey : kBlack;
        switch (row) {
            case Anzeigesprache:
                g([&] { element(Beschriftung, 1).setForeColor(colour); });
                g([&] { SprachAuswahl->setEnabled(enabled); });
                g([&] { SprachAuswahl_Image->setEnabled(enabled); });
                g([&] { Flag->Enabled(enabled); });
                break;
            case Sprachwiederholung:
                g([&] { element(Sollwert, 2).setEnabled(enabled); });
                g([&] { element(Beschriftung, 2).setForeColor(colour); });
                if (locked) g([&] { element(Sollwert, 2).setForeColor(kGrey); });
                g([&] { element(Einheit, 2).setForeColor(colour); });
                if (enabled) blackUnlessKeptGreen([&]() -> auto& { return element(Sollwert, 2); });
                break;
            case Hintergrundgrafik:
            case Liniengruppe:
            case SprungNeueFehler:
            case SprungNeueWarnungen:
                g([&] { element(Schalter, row).setFreigabe(enabled); });
                g([&] { element(Beschriftung, row).setForeColor(colour); });
                break;
            case Datumsformat:
                g([&] { FormatDatum->setEnabled(enabled); });
                g([&] { element(Beschriftung, 4).setForeColor(colour); });
                if (locked)
                    g([&] { FormatDatum->setForeColor(kGrey); });
                else
                    blackUnlessKeptGreen([&]() -> auto& { return *FormatDatum; });
                break;
            case Headersprache:
                g([&] { HeaderAuswahl->setEnabled(enabled); });
                g([&] { HeaderAuswahl_Image->setEnabled(enabled); });
                g([&] { HeaderFlag->Enabled(enabled); });
                break;
            default:  // the date and the time, one input per row
                if (row == Tag || row == Stunde)
                    g([&] { element(Beschriftung, row).setForeColor(colour); });
                g([&] { element(Sollwert, row).setEnabled(enabled); });
                if (locked) g([&] { element(Sollwert, row).setForeColor(kGrey); });
                separators(colour);
                if (enabled)
                    blackUnlessKeptGreen([&]() -> auto& { return element(Sollwert, row); });
                break;
        }
    }
}

}  // namespace velkaro
