// SPDX-License-Identifier: MIT
// The page's lifecycle: initialisation, resizing, the one-second clock refresh and
// termination.

#include "base/panel_look.h"
#include "common/access_protection.h"
#include "common/err_message.h"
#include "common/guard.h"
#include "common/project_files.h"
#include "common/scaling.h"
#include "host/platform.h"
#include "panel/preset_items.h"
#include "panel/process_variables.h"
#include "panel/velkaro.h"
#include "storage/language_catalogue.h"

namespace velkaro {

// wireEvents comes last because it assigns handlers on the child controls, which have to exist by
// then.
Velkaro::Velkaro(host::UserControlSite& site) : site(site) {
    compose();
    createOwnControls();
    wireEvents();
}

// When UserControl_Terminate has already run, terminated_ keeps the children from being terminated
// a second time. Otherwise only the children are shut down here; closing the data and setting the
// language belong to UserControl_Terminate.
Velkaro::~Velkaro() {
    if (!terminated_) terminateOwnControls();
}

// Reads the page's state first and then lays out the controls, since the layout branches on
// PasswortStufe and LinienDisplay. Definitions, values and footer keys are not loaded here but on
// each showing, in UserControl_Show.
void Velkaro::UserControl_Initialize() {
    Guard g("0UserControl_Initialize");
    const ScaleState& s = Skalierung();

    // Has to come first: the picture paths below, and later those of the definition database and
    // the key file, are built from OcxName.
    g([&] { OcxName = HoleOCXNamen(); });
    g([&] { writeVariable("Ch-1.intern<.ocxname>", OcxName); });
    g([&] { LinienDisplay = readVariable("parameter<.liniendisplay>").toBoolean(); });
    // Selects the key file section and the footer texts in readFooterKeys: machine 2 reads section
    // Machine2, and its key 3 gets text number 1000 + 200 + 3 = 1203.
    g([&] { AktuelleMaschine = readVariable("Ch-1.intern<.aktuelle_maschine>").toInteger(); });
    g([&] { Geaendert = EngineeringModus = EingabeOffen = false; });
    g([&] { Eingabemaske->setAktiv(false); });
    g([&] { Eingabemaske->setVisible(false); });
    g([&] { IniEingabe->setAktiv(false); });
    g([&] { IniEingabe->setVisible(false); });
    g([&] { ZugriffsschutzAktiv = host::platform().project().accessProtection(); });
    g([&] { PasswortStufe = readVariable("Ch-1.intern<.passwort>").toInteger(); });
    // When false, ZeileGesperrt locks all date and time parts at every level, as long as access
    // protection is active.
    g([&] { UhrzeitEingabe = readVariable("parameter<.uhrzeiteingabe>").toBoolean(); });
    // The catalogue is read before its first four entries supply the flags of the quick choice;
    // Selection_NeueSprache keeps the same order.
    g([&] { SprachenEinlesen(); });
    for (int i = 1; i <= 4; ++i) {
        g([&] { Schnellwahl.at(i) = LanguageCatalogue(i).Flag; });
    }
    // Ten configurable keys, F1 to F10, and the exit key 11.
    for (int i = 1; i <= 11; ++i) {
        g([&] { TastenFarbe.at(i) = kNeutralGrey; });
    }
    // Stays ahead of the sizing and placing below; no scale factor or resolution text is used in
    // this method before it.
    g([&] { HoleAufloesung(1280); });
    g([&] { site.setHeight(kDesignHeight * s.FaktorY); });
    g([&] { site.setWidth(kDesignWidth * s.FaktorX); });

    g([&] {
        PosObjekt(*Fußzeile, 1620 * s.FaktorY, 0, 13740 * s.FaktorY, 19200 * s.FaktorX, false, 8,
                  1280, 15, 15, false);
    });
    g([&] {
        PosObjekt(*Header, 1560 * s.FaktorY, 0, 0, 19200 * s.FaktorX, false, 8, 1280, 15, 15,
                  false);
    });
    g([&] { PosObjektEntwurf(*Überschrift, true, 8); });
    g([&] { PosObjektEntwurf(*IniEingabe, false, 8); });
    g([&] { PosObjektEntwurf(*Eingabemaske, false, 8); });
    // The date and the time have one caption each, at the index of their first part, 5 and 8;
    // parts 6, 7, 9 and 10 have none.
    for (int i : {1, 2, 3, 4, 5, 8}) {
        g([&] { PosObjektEntwurf(element(Beschriftung, i), true, 8); });
    }
    g([&] { PosObjektEntwurf(element(Einheit, 2), true, 8); });
    g([&] { PosObjektEntwurf(*FlagSite, false, 8); });
    g([&] { PosObjektEntwurf(*FlagSelectionSite, false, 8); });
    g([&] { PosObjektEntwurf(*FormatDatum, true, 8); });
    g([&] { PosObjektEntwurf(element(Schalter, 3), false, 8); });
    g([&] { PosObjektEntwurf(*SelectionSite, false, 8); });
    for (int i : {2, 5, 6, 7, 8, 9, 10}) {
        g([&] { PosObjektEntwurf(element(Sollwert, i), true, 10); });
    }
    g([&] { PosObjektEntwurf(*SprachAuswahl, false, 8); });
    g([&] { PosObjektEntwurf(*SprachAuswahl_Image, false, 8); });

    // The header language belongs to level 5 alone. showLanguageFrames makes these controls
    // visible under the same test, so the two conditions must change together, or controls would
    // appear without having been placed.
    if (g.test([&] { return PasswortStufe == 5; })) {
        g([&] { PosObjektEntwurf(*SprachAuswahlSym, false, 8); });
        g([&] { PosObjektEntwurf(*HeaderAuswahlSym, false, 8); });
        g([&] { PosObjektEntwurf(*HeaderAuswahl, false, 8); });
        g([&] { PosObjektEntwurf(*HeaderAuswahl_Image, false, 8); });
        g([&] { PosObjektEntwurf(*HeaderFlagSite, false, 8); });
        g([&] {
            SprachAuswahlSym->setPicture(
                LadeBild(OcxName + "\\" + OcxName + "_LangView_" + s.AufloesungText + ".gif"));
        });
        g([&] {
            HeaderAuswahlSym->setPicture(
                LadeBild(OcxName + "\\" + OcxName + "_LangHeader_" + s.AufloesungText + ".gif"));
        });
        // Aligns the symbol's lower edge with that of the frame: a frame at top 1000 with height
        // 600 and a symbol of height 200 give 1400. Both must be placed before their measures are
        // read.
        g([&] {
            SprachAuswahlSym->setTop(SprachAuswahl->top() + SprachAuswahl->height() -
                                     SprachAuswahlSym->height());
        });
        // Copies the top just computed, so it has to follow that step.
        g([&] { HeaderAuswahlSym->setTop(SprachAuswahlSym->top()); });
    }

    for (int i = 1; i <= 2; ++i) {
        g([&] { PosObjektEntwurf(element(UhrTrenn, i), true, 10); });
        g([&] { PosObjektEntwurf(element(DatumTrenn, i), true, 10); });
        g([&] { PosObjektEntwurf(element(Feld, i), false, 8); });
    }

    // The line display adds a third field and items 11 to 13, whose caption texts are keys such as
    // @LineDisplay.11. Without it they stay unplaced and are not made visible here.
    if (g.test([&] { return LinienDisplay; })) {
        g([&] { PosObjektEntwurf(element(Feld, 3), false, 8); });
        g([&] { element(Feld, 3).setVisible(true); });
        for (int i = 11; i <= 13; ++i) {
            g([&] { PosObjektEntwurf(element(Schalter, i), false, 8); });
            g([&] { PosObjektEntwurf(element(Beschriftung, i), true, 8); });
            g([&] { element(Beschriftung, i).setText("@LineDisplay." + std::to_string(i)); });
            g([&] { element(Schalter, i).setVisible(true); });
            g([&] { element(Beschriftung, i).setVisible(true); });
        }
    }
}

// The page keeps its scaled design size whatever size it is given, and moves no child.
void Velkaro::UserControl_Resize() {
    Guard g("UserControl_Resize");
    g([&] { site.setHeight(kDesignHeight * Skalierung().FaktorY); });
    g([&] { site.setWidth(kDesignWidth * Skalierung().FaktorX); });
}

void Velkaro::Timer_Timer() {
    Guard g("Timer_Timer");
    UhrAnzeigen(g);
}

// A part of the date or time that the operator entered, or is entering, stays as entered
// until OK or ESC; the others go on following the clock, as OK takes them from it.
void Velkaro::UhrAnzeigen(Guard& g) {
    // One clock reading serves all six parts. Separate readings around 10:59:59 could combine the
    // old hour with the new minute and show 10:00:00.
    host::DateTime now;
    g([&] { now = host::platform().clock().now(); });
    // The order must match items Tag to Sekunde, because k is added to Tag: k = 3 gives item 8,
    // the hour.
    const int parts[] = {now.day, now.month, now.year, now.hour, now.minute, now.second};
    for (int k = 0; k < 6; ++k) {
        const int item = Tag + k;
        if (DatumZeitEingegeben.at(item) || (DatumZeitEingabe && EingabeIndex == item)) continue;
        g([&] { element(Sollwert, item).setValue(static_cast<std::int16_t>(parts[k])); });
    }
}

// The shutdown of the children comes last and sets terminated_, so the destructor does not repeat
// it.
void Velkaro::UserControl_Terminate() {
    Guard g("UserControl_Terminate");
    g([&] { DatenClose(); });
    g([&] { VWLanguage->setLanguage(AnzeigeSprache); });
    FehlerMelderSchliessen(CloseFailures::Ignore, g.procedure());
    terminateOwnControls();
}

// The flag is set before the work, so the destructor will not start it again even if a call below
// fails. Stopping the timer ends the clock refresh before the children go.
void Velkaro::terminateOwnControls() {
    terminated_ = true;
    Timer->setEnabled(false);
    Flag->UserControl_Terminate();
    HeaderFlag->UserControl_Terminate();
    Selection->UserControl_Terminate();
    FlagSelection->UserControl_Terminate();
}

}  // namespace velkaro
