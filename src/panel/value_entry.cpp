// SPDX-License-Identifier: MIT
// Value entry: the operator opens the entry mask on a numeric input, toggles a switch, and
// confirms every change with OK (footer key 10) or throws them all away with ESC (key 11).

#include "common/guard.h"
#include "common/scaling.h"
#include "panel/preset_items.h"
#include "panel/velkaro.h"

namespace velkaro {

void Velkaro::FormatUndSprachenSperren(Guard& g) {
    g([&] { FormatDatum->setEnabled(false); });
    g([&] { SprachAuswahl->setEnabled(false); });
    g([&] { SprachAuswahl_Image->setEnabled(false); });
    g([&] { Flag->Enabled(false); });
    g([&] { HeaderAuswahl->setEnabled(false); });
    g([&] { HeaderAuswahl_Image->setEnabled(false); });
    g([&] { HeaderFlag->Enabled(false); });
}

// After OK or ESC nothing of the date and time is pending any more: the inputs follow the
// clock again, from now on.
void Velkaro::UhrFolgen(Guard& g) {
    DatumZeitGeaendert = false;
    DatumZeitEingabe = false;
    DatumZeitEingegeben.fill(false);
    UhrAnzeigen(g);
}

void Velkaro::Sollwert_MouseDown(std::int16_t Index) {
    Guard g("Sollwert_MouseDown");
    if (g.test([&] { return EngineeringModus; })) {
        g([&] { SollwertDefinition(Index); });
        return;
    }
    if (g.test([&] { return !Leerlauf(); })) return;
    SollwerteSperren(g);
    FormatUndSprachenSperren(g);
    if (g.test([&] { return Index >= Tag && Index <= Sekunde; }))
        g([&] { DatumZeitEingabe = true; });
    EingabeIndex = Index;
    g([&] { Eingabemaske->setZiel(&element(Sollwert, Index)); });
    g([&] { Eingabemaske->setAktiv(true); });
    g([&] { Eingabemaske->setVisible(true); });
    g([&] { Eingabemaske->setLeft(10050 * Skalierung().FaktorX); });
    g([&] { FußzeileFreigabe(false); });
}

void Velkaro::Eingabemaske_EingabeAenderung() {
    Guard g("Eingabemaske_EingabeAenderung");
    g([&] { Geaendert = true; });
    if (g.test([&] { return DatumZeitEingabe; })) {
        g([&] { DatumZeitGeaendert = true; });
        g([&] { DatumZeitEingegeben.at(EingabeIndex) = true; });
    }
    g([&] { Fußzeile->setTasteBild(10, "Standard\\OK.wmf"); });
    g([&] { Fußzeile->setTasteBild(11, "Standard\\ESC.wmf"); });
    g([&] { Fußzeile->setTasteText(10, 10000); });
    g([&] { Fußzeile->setTasteText(11, 10000); });
    g([&] { EingabeOffen = true; });
    g([&] { Fußzeile->setTasteFreigabe(10, true); });
    g([&] { Fußzeile->setTasteFreigabe(11, true); });
}

void Velkaro::Eingabemaske_Eingabefertig() {
    Guard g("Eingabemaske_Eingabefertig");
    g([&] { DatumZeitEingabe = false; });
    g([&] { Eingabemaske->setAktiv(false); });
    g([&] { Eingabemaske->setVisible(false); });
    g([&] { EingabeDarstellen(true); });
    if (g.test([&] { return Geaendert; }))
        g([&] { Eingabemaske_EingabeAenderung(); });
    else
        g([&] { FußzeileFreigabe(true); });
}

void Velkaro::Schalter_SchalterGedrückt(std::int16_t Index) {
    Guard g("Schalter_SchalterGedrückt");
    if (g.test([&] { return EngineeringModus || !Leerlauf(); })) return;
    g([&] { Geaendert = true; });
    if (g.test([&] { return element(Schalter, Index).zustand(); }))
        g([&] { element(Schalter, Index).setZustand(false); });
    else
        g([&] { element(Schalter, Index).setZustand(true); });
    g([&] { FußzeileFreigabe(false); });
    g([&] { Eingabemaske_Eingabefertig(); });
}

void Velkaro::Fußzeile_TasteClick(std::int16_t Taste) {
    Guard g("Fußzeile_TasteClick");
    if (g.test([&] { return Taste == 10; })) {
        g([&] { EingabeOffen = false; });
        if (g.test([&] { return Geaendert; })) {
            g([&] { WerteSchreiben(); });
            // An impossible date, or a step that failed, leaves the changes pending: the
            // entry stays armed and shown, so that the operator can correct it, try again
            // or discard it with ESC.
            if (g.test([&] { return Geaendert; })) {
                g([&] { EingabeOffen = true; });
                return;
            }
        }
        UhrFolgen(g);
    } else if (g.test([&] { return Taste == 11; })) {
        if (g.test([&] { return EingabeOffen; })) {
            g([&] { EingabeOffen = false; });
            if (g.test([&] { return Geaendert; })) g([&] { WerteLesen(); });
        }
        UhrFolgen(g);
    } else if (g.test([&] { return Taste == 4; })) {
        g([&] { EngineeringTaste(); });
    }
}

}  // namespace velkaro
