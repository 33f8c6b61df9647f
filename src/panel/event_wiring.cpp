// The page's event wiring: the procedure that each event of a child or of the page's own
// site calls.

#include "panel/preset_items.h"
#include "panel/velkaro.h"

namespace velkaro {

void Velkaro::wireEvents() {
    Timer->onTimer = [this] { Timer_Timer(); };
    site.onResize = [this] { UserControl_Resize(); };
    // FIXME: value entry's handlers of the numeric inputs and the footer take over these
    // two; until then only their engineering paths are served.
    for (int i : {Sprachwiederholung, Tag, Monat, Jahr, Stunde, Minute, Sekunde}) {
        Sollwert[i]->onMouseDown = [this](std::int16_t Index) {
            if (EngineeringModus) SollwertDefinition(Index);
        };
    }
    Fußzeile->onTasteClick = [this](std::int16_t Taste) {
        if (Taste == 4) EngineeringTaste();
    };
    for (int i : {Hintergrundgrafik, Liniengruppe, SprungNeueFehler, SprungNeueWarnungen})
        Schalter[i]->onMouseDown = [this](std::int16_t Index) { Schalter_MouseDown(Index); };
    IniEingabe->onEingabeFertig = [this] { IniEingabe_EingabeFertig(); };
    IniEingabe->onLostFocus = [this] { IniEingabe_LostFocus(); };
}

}  // namespace velkaro
