// SPDX-License-Identifier: MIT
// Definition editing: footer key 4 switches engineering mode; in it a press on a setting
// opens the definition editor with that setting's definition instead of changing its
// value, and the editor's result goes back into the definitions and their database.

#include "base/panel_look.h"
#include "common/access_protection.h"
#include "common/guard.h"
#include "common/scaling.h"
#include "host/platform.h"
#include "panel/preset_items.h"
#include "panel/velkaro.h"

namespace velkaro {

namespace {

constexpr Colour kHellgruen = rgb(0, 255, 0);

}  // namespace

// The page counts as idle only when the entry mask, the definition editor and the Selection panel
// are all closed; a single active one makes this false. Opening a definition and switching
// engineering mode both depend on it.
bool Velkaro::Leerlauf() const {
    return !Eingabemaske->aktiv() && !IniEingabe->aktiv() && !Selection->Gestartet;
}

// Switches only while the page is idle and no entry is open, and only at access level 5, for
// leaving the mode as well as for entering it. At another level the key changes nothing, so a mode
// that is on stays on.
void Velkaro::EngineeringTaste() {
    Guard g("Fußzeile_TasteClick");
    if (g.test([&] { return Leerlauf() && !EingabeOffen; })) {
        if (g.test([&] { return PasswortStufe == 5 && !EngineeringModus; })) {
            g([&] { EngineeringModus = true; });
            g([&] { Fußzeile->setTasteFarbe(4, kHellgruen); });
            g([&] { TastenFarbe.at(4) = kHellgruen; });
        } else if (g.test([&] { return PasswortStufe == 5 && EngineeringModus; })) {
            g([&] { EngineeringModus = false; });
            g([&] { Fußzeile->setTasteFarbe(4, kNeutralGrey); });
            g([&] { TastenFarbe.at(4) = kNeutralGrey; });
        }
    }
}

// Refuses in two ways: with access protection off the operator gets a message box, while a page
// that is not idle refuses silently. Engineering mode is not tested here; FormatDatum_Click and
// Schalter_MouseDown test it before they call Eingabe.
bool Velkaro::DefinitionOeffnenErlaubt(Guard& g) {
    if (g.test([&] { return !ZugriffsschutzAktiv; })) {
        g([&] { host::platform().messages().show(VWLanguage->text("Standard.15000")); });
        return false;
    }
    return !g.test([&] { return !Leerlauf(); });
}

void Velkaro::SollwerteSperren(Guard& g) {
    for (int i : {Sprachwiederholung, Tag, Monat, Jahr, Stunde, Minute, Sekunde})
        g([&] { element(Sollwert, i).setEnabled(false); });
}

void Velkaro::FormatUndSpracheFreigeben(Guard& g) {
    g([&] { FormatDatum->setEnabled(true); });
    g([&] { SprachAuswahl->setEnabled(true); });
    g([&] { SprachAuswahl_Image->setEnabled(true); });
    g([&] { Flag->Enabled(true); });
}

void Velkaro::DefinitionLaden(Guard& g, std::int16_t Index) {
    // IniEingabe_EingabeFertig writes the result back to the definition at this index, so it must
    // be set before the editor becomes active.
    g([&] { DefinitionIndex = Index; });
    // The editor names the setting as the page does: text OcxName.501 to .513 by item.
    g([&] { IniEingabe->setBezeichnung("@" + OcxName + "." + std::to_string(500 + Index)); });
    // The absolute limits go to the editor but are not read back; only Min, Max and Pass return.
    g([&] { IniEingabe->setAbsMin(ItemDefs.at(Index).abs_min); });
    g([&] { IniEingabe->setAbsMax(ItemDefs.at(Index).abs_max); });
    // Loaded even when the editor does not offer limits, because IniEingabe_EingabeFertig reads
    // Min and Max back in either case.
    g([&] { IniEingabe->setMin(ItemDefs.at(Index).Min); });
    g([&] { IniEingabe->setMax(ItemDefs.at(Index).Max); });
    g([&] { IniEingabe->setPass(ItemDefs.at(Index).Pass); });
    g([&] { IniEingabe->setParameter1("param_i1"); });
    g([&] { IniEingabe->setParameter2("param_i2"); });
}

void Velkaro::Eingabe(std::int16_t Index) {
    Guard g("Eingabe");
    if (!DefinitionOeffnenErlaubt(g)) return;
    g([&] { IniEingabe->setMitGrenzen(false); });
    SollwerteSperren(g);
    switch (Index) {
        case Anzeigesprache:
            // The display language has no numeric input or switch of its own, so Pseudo stands in
            // as the target and the green background marks the setting instead. The date format
            // does the same.
            g([&] { IniEingabe->setZiel(Pseudo); });
            g([&] { SprachAuswahl->setBackColor(kHellgruen); });
            g([&] { Flag->BackColor(kHellgruen); });
            break;
        case Hintergrundgrafik:
        case Liniengruppe:
        case SprungNeueFehler:
        case SprungNeueWarnungen:
            g([&] { IniEingabe->setZiel(&element(Schalter, Index)); });
            break;
        case Datumsformat:
            g([&] { IniEingabe->setZiel(Pseudo); });
            g([&] { FormatDatum->setBackColor(kHellgruen); });
            break;
        default:
            g([&] { IniEingabe->setZiel(&element(Sollwert, Index)); });
    }
    FormatUndSpracheFreigeben(g);
    DefinitionLaden(g, Index);
    // Active comes before focus: from here Leerlauf is false, which blocks a second opening, and
    // IniEingabe_LostFocus holds the focus in the editor.
    g([&] { IniEingabe->setAktiv(true); });
    g([&] { IniEingabe->setVisible(true); });
    g([&] { IniEingabe->setFocus(); });
    g([&] { FußzeileFreigabe(false); });
}

void Velkaro::SollwertDefinition(std::int16_t Index) {
    Guard g("Sollwert_MouseDown");
    if (!DefinitionOeffnenErlaubt(g)) return;
    SollwerteSperren(g);
    g([&] { IniEingabe->setZiel(&element(Sollwert, Index)); });
    for (int i : {Hintergrundgrafik, Liniengruppe, SprungNeueFehler, SprungNeueWarnungen})
        g([&] { element(Schalter, i).setFreigabe(true); });
    FormatUndSpracheFreigeben(g);
    // Only the repetition rate offers its limits; the date and time keep theirs.
    g([&] { IniEingabe->setMitGrenzen(Index < Tag || Index > Sekunde); });
    DefinitionLaden(g, Index);
    g([&] { IniEingabe->setAktiv(true); });
    g([&] { IniEingabe->setVisible(true); });
    // 10050 is a Left in twips at design size, so a FaktorX of 0.5 gives 5025.
    g([&] { IniEingabe->setLeft(10050 * Skalierung().FaktorX); });
    g([&] { IniEingabe->setFocus(); });
    g([&] { FußzeileFreigabe(false); });
}

void Velkaro::Schalter_MouseDown(std::int16_t Index) {
    Guard g("Schalter_MouseDown");
    if (g.test([&] { return EngineeringModus; })) g([&] { Eingabe(Index); });
}

void Velkaro::IniEingabe_EingabeFertig() {
    Guard g("IniEingabe_EingabeFertig");
    g([&] { ItemDefs.at(DefinitionIndex).Min = IniEingabe->min(); });
    g([&] { ItemDefs.at(DefinitionIndex).Max = IniEingabe->max(); });
    g([&] { ItemDefs.at(DefinitionIndex).Pass = Variant(IniEingabe->pass()).toInteger(); });
    // Cleared before the editor is hidden, so that a focus loss caused by hiding it is not
    // answered by IniEingabe_LostFocus taking the focus back.
    g([&] { IniEingabe->setAktiv(false); });
    g([&] { IniEingabe->setVisible(false); });
    // All three marks are reset whichever setting was edited, so the one that Eingabe coloured
    // need not be remembered.
    g([&] { FormatDatum->setBackColor(kNeutralGrey); });
    g([&] { Flag->BackColor(kNeutralGrey); });
    g([&] { SprachAuswahl->setBackColor(kNeutralGrey); });
    g([&] { IniSchreiben(); });
    g([&] { EingabeDarstellen(false); });
    g([&] { FußzeileFreigabe(true); });
}

// Keeps the operator in the editor until IniEingabe_EingabeFertig ends the entry by clearing the
// active state.
void Velkaro::IniEingabe_LostFocus() {
    Guard g("IniEingabe_LostFocus");
    if (g.test([&] { return IniEingabe->aktiv(); })) g([&] { IniEingabe->setFocus(); });
}

}  // namespace velkaro
