// SPDX-License-Identifier: MIT
// The choice of the display and the header language: a press on either waving flag opens
// the quick choice Selection; the language picked there switches the whole panel at once
// and arms OK and ESC. From the quick choice an engineer replaces a slot's flag through the
// flag list FlagSelection; the page only relays between the two.

#include "common/guard.h"
#include "common/scaling.h"
#include "panel/preset_items.h"
#include "panel/velkaro.h"
#include "storage/language_catalogue.h"

namespace velkaro {

namespace {

constexpr std::int16_t kEscape = 27;

// Where the quick choice opens (design twips) for the display and the header language.
constexpr float kAuswahlLinksAnzeige = 11610;
constexpr float kAuswahlLinksHeader = 6690;

}  // namespace

void Velkaro::SpracheGedrueckt(std::int16_t Index) {
    Guard g("SpracheGedrueckt");
    // Both languages share the definition of the display language.
    if (g.test([&] { return EngineeringModus; })) {
        g([&] { Eingabe(Anzeigesprache); });
        return;
    }
    if (g.test([&] { return !Leerlauf(); })) return;
    SollwerteSperren(g);
    FormatUndSprachenSperren(g);
    g([&] {
        const float links = Index == 1 ? kAuswahlLinksAnzeige : kAuswahlLinksHeader;
        SelectionSite->setLeft(links * Skalierung().FaktorX);
    });
    g([&] {
        Selection->Start_S(Index, Schnellwahl[1], Schnellwahl[2], Schnellwahl[3], Schnellwahl[4],
                           true);
    });
    g([&] { SelectionSite->setVisible(true); });
    g([&] { FußzeileFreigabe(false); });
}

void Velkaro::Flag_Click() {
    Guard g("Flag_Click");
    g([&] { SpracheGedrueckt(1); });
}

void Velkaro::SprachAuswahl_Click() {
    Guard g("SprachAuswahl_Click");
    g([&] { SpracheGedrueckt(1); });
}

void Velkaro::SprachAuswahl_Image_Click() {
    Guard g("SprachAuswahl_Image_Click");
    g([&] { SpracheGedrueckt(1); });
}

void Velkaro::HeaderFlag_Click() {
    Guard g("HeaderFlag_Click");
    g([&] { SpracheGedrueckt(2); });
}

void Velkaro::HeaderAuswahl_Click() {
    Guard g("HeaderAuswahl_Click");
    g([&] { SpracheGedrueckt(2); });
}

void Velkaro::HeaderAuswahl_Image_Click() {
    Guard g("HeaderAuswahl_Image_Click");
    g([&] { SpracheGedrueckt(2); });
}

void Velkaro::UserControl_Click() {
    Guard g("UserControl_Click");
    g([&] { SchnellwahlVerlassen(); });
}

void Velkaro::UserControl_KeyDown(std::int16_t KeyCode) {
    Guard g("UserControl_KeyDown");
    if (g.test([&] { return KeyCode != kEscape; })) return;
    if (g.test([&] { return FlagSelection->Gestartet; })) {
        g([&] { FlagSelection->Esc_Click(); });
    } else if (g.test([&] { return Selection->Start(); })) {
        g([&] { SchnellwahlVerlassen(); });
    } else if (g.test([&] { return EingabeOffen && Leerlauf(); })) {
        g([&] { Fußzeile_TasteClick(11); });
    }
}

void Velkaro::SchnellwahlVerlassen() {
    Guard g("SchnellwahlVerlassen");
    if (g.test([&] { return !Selection->Start() || Selection->WartetAufAuswahl; })) return;
    g([&] { SelectionSite->setVisible(false); });
    g([&] {
        Selection->Start_S(Selection->SprIndex, Schnellwahl[1], Schnellwahl[2], Schnellwahl[3],
                           Schnellwahl[4], false);
    });
    g([&] { Eingabemaske_Eingabefertig(); });
}

void Velkaro::Selection_NeueSprache(std::int16_t SprIndex, std::int16_t NeuSprache) {
    Guard g("Selection_NeueSprache");
    g([&] { SprachenEinlesen(); });
    for (int i = 1; i <= 4; ++i) {
        g([&] { Schnellwahl[i] = LanguageCatalogue(i).Flag; });
    }
    g([&] { NeuSprache = LanguageCatalogue(NeuSprache).LCID; });
    // The language already set: nothing to change and nothing to arm.
    if (g.test([&] { return NeuSprache == (SprIndex == 1 ? AnzeigeSprache : HeaderSprache); })) {
        g([&] { SchnellwahlVerlassen(); });
        return;
    }
    if (g.test([&] { return SprIndex == 1; })) {
        g([&] { AnzeigeSprache = NeuSprache; });
    } else {
        g([&] { HeaderSprache = NeuSprache; });
    }
    g([&] { Geaendert = true; });
    g([&] { VWLanguage->setLanguage(AnzeigeSprache); });
    g([&] { Header->setSprachen(AnzeigeSprache, HeaderSprache); });
    g([&] { SpracheAnzeigen(); });
    g([&] { FußzeileFreigabe(false); });
    g([&] { SelectionSite->setVisible(false); });
    g([&] {
        Selection->Start_S(SprIndex, Schnellwahl[1], Schnellwahl[2], Schnellwahl[3], Schnellwahl[4],
                           false);
    });
    g([&] { Eingabemaske_Eingabefertig(); });
}

void Velkaro::Selection_Engineering(std::int16_t Sprache, std::int16_t Fahne) {
    Guard g("Selection_Engineering");
    // The flag list stands beside the quick choice, never over its captions: to its left
    // where the page has room, else to its right.
    g([&] {
        const float links = SelectionSite->left() - FlagSelectionSite->width();
        FlagSelectionSite->setLeft(links >= 0 ? links
                                              : SelectionSite->left() + SelectionSite->width());
    });
    g([&] { FlagSelectionSite->setVisible(true); });
    g([&] { FlagSelection->Start(Fahne, Sprache, true); });
}

void Velkaro::FlagSelection_Fertig(std::int16_t NeueFahne, std::int16_t Sprache) {
    Guard g("FlagSelection_Fertig");
    g([&] { FlagSelection->Start(NeueFahne, Sprache, false); });
    g([&] { FlagSelectionSite->setVisible(false); });
    g([&] { Selection->FlagSelectionFertig(NeueFahne, Sprache, true); });
}

}  // namespace velkaro
