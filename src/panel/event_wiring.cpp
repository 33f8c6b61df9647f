// SPDX-License-Identifier: MIT
// The page's event wiring: the procedure that each event of a child or of the page's own
// site calls.

#include "panel/preset_items.h"
#include "panel/velkaro.h"

namespace velkaro {

// Each handler captures this, so the children and the site may fire these events only while the
// page lives. The children are dereferenced here and so must exist already.
void Velkaro::wireEvents() {
    Timer->onTimer = [this] { Timer_Timer(); };
    site.onResize = [this] { UserControl_Resize(); };
    site.onClick = [this] { UserControl_Click(); };
    site.onKeyDown = [this](std::int16_t KeyCode) { UserControl_KeyDown(KeyCode); };
    // The array index of a numeric input is its item number: 2 for the speech repetition, 5 to 10
    // for the date and time parts.
    for (int i : {Sprachwiederholung, Tag, Monat, Jahr, Stunde, Minute, Sekunde}) {
        Sollwert[i]->onMouseDown = [this](std::int16_t Index) { Sollwert_MouseDown(Index); };
        // A locked touch carries no index, so the lambda keeps a copy of i; a reference would
        // dangle after the loop. The result is true when the notice was shown, false when the
        // touch goes on to what lies beneath.
        Sollwert[i]->onLockedTouch = [this, i] {
            return Sollwert_LockedTouch(static_cast<std::int16_t>(i));
        };
    }
    Eingabemaske->onEingabeAenderung = [this] { Eingabemaske_EingabeAenderung(); };
    Eingabemaske->onEingabefertig = [this] { Eingabemaske_Eingabefertig(); };
    // Switches 11 to 13 are wired even without LinienDisplay; UserControl_Initialize then neither
    // places nor shows them.
    for (int i : {Hintergrundgrafik, Liniengruppe, SprungNeueFehler, SprungNeueWarnungen}) {
        Schalter[i]->onMouseDown = [this](std::int16_t Index) { Schalter_MouseDown(Index); };
        Schalter[i]->onSchalterGedrueckt = [this](std::int16_t Index) {
            Schalter_SchalterGedrückt(Index);
        };
        Schalter[i]->onLockedTouch = [this, i] {
            return Schalter_LockedTouch(static_cast<std::int16_t>(i));
        };
    }
    // UserControl_KeyDown calls the same handler with key 11 for Escape while an entry is open.
    Fußzeile->onTasteClick = [this](std::int16_t Taste) { Fußzeile_TasteClick(Taste); };
    FormatDatum->onClick = [this] { FormatDatum_Click(); };
    FormatDatum->onLockedTouch = [this] { return FormatDatum_LockedTouch(); };
    IniEingabe->onEingabeFertig = [this] { IniEingabe_EingabeFertig(); };
    IniEingabe->onLostFocus = [this] { IniEingabe_LostFocus(); };

    // Flag, frame and picture all end in SpracheGedrueckt, with 1 for the display language and 2
    // for the three header controls below.
    Flag->Click = [this] { Flag_Click(); };
    SprachAuswahl->onClick = [this] { SprachAuswahl_Click(); };
    SprachAuswahl_Image->onClick = [this] { SprachAuswahl_Image_Click(); };
    HeaderFlag->Click = [this] { HeaderFlag_Click(); };
    HeaderAuswahl->onClick = [this] { HeaderAuswahl_Click(); };
    HeaderAuswahl_Image->onClick = [this] { HeaderAuswahl_Image_Click(); };
    // A touch on the locked flag reaches the frame it lies in, as a disabled child's press does.
    SprachAuswahl->onLockedTouch = [this] { return SprachAuswahl_LockedTouch(); };
    // NeuSprache arrives as a catalogue entry number; the handler looks up its LCID.
    Selection->NeueSprache = [this](std::int16_t SprIndex, std::int16_t NeuSprache) {
        Selection_NeueSprache(SprIndex, NeuSprache);
    };
    // Here the language comes before the flag, while Fertig below passes the flag first.
    Selection->Engineering = [this](std::int16_t Sprache, std::int16_t Fahne) {
        Selection_Engineering(Sprache, Fahne);
    };
    FlagSelection->Fertig = [this](std::int16_t NeueFahne, std::int16_t Sprache) {
        FlagSelection_Fertig(NeueFahne, Sprache);
    };
}

}  // namespace velkaro
