// The page's event wiring: the procedure that each event of a child or of the page's own
// site calls.

#include "panel/preset_items.h"
#include "panel/velkaro.h"

namespace velkaro {

void Velkaro::wireEvents() {
    Timer->onTimer = [this] { Timer_Timer(); };
    site.onResize = [this] { UserControl_Resize(); };
    for (int i : {Sprachwiederholung, Tag, Monat, Jahr, Stunde, Minute, Sekunde})
        Sollwert[i]->onMouseDown = [this](std::int16_t Index) { Sollwert_MouseDown(Index); };
    Eingabemaske->onEingabeAenderung = [this] { Eingabemaske_EingabeAenderung(); };
    Eingabemaske->onEingabefertig = [this] { Eingabemaske_Eingabefertig(); };
    for (int i : {Hintergrundgrafik, Liniengruppe, SprungNeueFehler, SprungNeueWarnungen}) {
        Schalter[i]->onMouseDown = [this](std::int16_t Index) { Schalter_MouseDown(Index); };
        Schalter[i]->onSchalterGedrueckt = [this](std::int16_t Index) {
            Schalter_SchalterGedrückt(Index);
        };
    }
    Fußzeile->onTasteClick = [this](std::int16_t Taste) { Fußzeile_TasteClick(Taste); };
    FormatDatum->onClick = [this] { FormatDatum_Click(); };
    IniEingabe->onEingabeFertig = [this] { IniEingabe_EingabeFertig(); };
    IniEingabe->onLostFocus = [this] { IniEingabe_LostFocus(); };
}

}  // namespace velkaro
