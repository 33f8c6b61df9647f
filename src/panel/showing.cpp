// SPDX-License-Identifier: MIT
// Showing the page: on every showing the definitions of the machine and the entry limits,
// the footer-key configuration, the settings, the presentation, the background and the
// footer keys are brought up to date.

#include "base/int16.h"
#include "base/text.h"
#include "common/guard.h"
#include "common/project_files.h"
#include "common/scaling.h"
#include "host/platform.h"
#include "panel/preset_items.h"
#include "panel/process_variables.h"
#include "panel/velkaro.h"
#include "storage/ini_model.h"
#include "storage/preset_defs.h"

namespace velkaro {

namespace {

// The background graphic is on; a Null value counts as off.
bool backgroundOn() {
    const Variant v = readVariable("Ch-1.param_client<.hintergrundgrafik>");
    return !v.isNull() && v.toBoolean();
}

std::string engineeringPicture() {
    return "Standard\\F_engine_" + Skalierung().AufloesungText + ".gif";
}

}  // namespace

void Velkaro::UserControl_Show() {
    Guard g("UserControl_Show");
    loadDefinitions(g);
    readFooterKeys(g);
    g([&] { WerteLesen(); });
    g([&] { EingabeDarstellen(false); });
    drawBackground(g);
    setUpFooterKeys(g);
    showLanguageFrames(g);
}

void Velkaro::DefinitionenNeuLaden() {
    Guard g("DefinitionenNeuLaden");
    loadDefinitions(g);
    g([&] { EingabeDarstellen(Geaendert); });
}

// The definitions of machine type 0 into ItemDefs and the entry limits of the inputs; an
// item without a definition keeps what it had. The page fails closed: without any
// definition, and for an item that never had one, the item is the engineer's alone, the
// date and time within their natural ranges; the operator is told when none can be read.
void Velkaro::loadDefinitions(Guard& g) {
    std::int16_t n = 0;
    g([&] { n = INI_Datenbank_Einlesen(OcxName + "\\" + OcxName + ".mdb", "0", "alle"); });
    const bool gelesen = g.test([&] { return n > 0; });
    if (!gelesen) g([&] { host::platform().notices().definitionsUnavailable(); });
    for (int item = 1; item <= kPresetItems; ++item) {
        std::int16_t r = -1;
        if (gelesen) g([&] { r = INI_Daten_Lesen(kDefinitionName.at(item), 0); });
        if (r > 0)
            g([&] { ItemDefs.at(item) = PresetDefTable(r); });
        else if (!gelesen || ItemDefs.at(item).var_name.empty())
            ItemDefs.at(item) = closedDefinition(item);
        EingabegrenzenSetzen(g, item);
    }
}

// The keys F1 to F10 of the current machine from the page's key file, with their pictures
// and text numbers; key 3's picture carries the access level.
void Velkaro::readFooterKeys(Guard& g) {
    const std::string& resolution = Skalierung().AufloesungText;
    const std::string machine = "Machine" + std::to_string(AktuelleMaschine);
    g([&] { OpenIni(OcxName + "\\" + OcxName + ".ini", true, false, g.procedure()); });
    for (int key = 1; key <= 10; ++key) {
        TastenEintrag& entry = Tastenbelegung.at(key);
        const std::string name = "F" + std::to_string(key);
        g([&] { entry.Belegt = InputIniBoolean(machine, name, false); });
        if (g.test([&] { return entry.Belegt; }))
            g([&] { entry.BildDatei = InputIniString("Footer", name, true); });
        else
            g([&] { entry.BildDatei = "Standard\\empty_" + resolution + ".gif"; });
        g([&] {
            Fußzeile->setTasteText(key, int16(int16(1000 + int16(100 * AktuelleMaschine)) + key));
        });
    }
    g([&] {
        Tastenbelegung.at(3).BildDatei = InputIniString("Footer", "F3", true) +
                                         std::to_string(PasswortStufe) + "_" + resolution + ".gif";
    });
    g([&] { CloseIni(g.procedure()); });
}

// The background picture, or the raised frame around the settings, drawn persistently.
void Velkaro::drawBackground(Guard& g) {
    const ScaleState& s = Skalierung();
    g([&] { site.surface().setAutoRedraw(true); });
    if (g.test([&] { return backgroundOn(); })) {
        g([&] {
            site.surface().setPicture(LadeBild("Standard\\service_" + s.AufloesungText + ".bmp"));
        });
    } else {
        g([&] {
            Rahmen(std::int16_t{0}, 2235 * s.FaktorY, 19200 * s.FaktorX,
                   Variant(13695 * s.FaktorY).toInteger());
        });
    }
    g([&] { site.surface().setAutoRedraw(false); });
}

// The footer released, the pictures of the keys in use (key 4 the engineering picture at
// level 5) and the exit key.
void Velkaro::setUpFooterKeys(Guard& g) {
    g([&] { FußzeileFreigabe(true); });
    if (g.test([&] { return PasswortStufe == 5; }))
        g([&] { Fußzeile->setTasteBild(4, engineeringPicture()); });
    for (int key = 1; key <= 10; ++key) {
        const TastenEintrag& entry = Tastenbelegung.at(key);
        if (g.test([&] { return !entry.Belegt && key != 4; })) continue;
        std::string picture;
        g([&] { picture = trimBlanks(entry.BildDatei); });
        if (g.test([&] { return picture.empty(); })) continue;
        if (g.test([&] { return key == 4; })) {
            if (g.test([&] { return PasswortStufe == 5; }))
                g([&] { Fußzeile->setTasteBild(4, engineeringPicture()); });
        } else {
            g([&] { Fußzeile->setTasteBild(key, picture); });
            g([&] { Fußzeile->setTasteFreigabe(key, true); });
        }
    }
    g([&] {
        Fußzeile->setTasteBild(11, "Standard\\F_Exit_" + Skalierung().AufloesungText + ".gif");
    });
    g([&] { Fußzeile->setTasteFreigabe(11, true); });
}

// The display-language frame with its flag pole; at level 5 the header-language frame and
// the two symbols as well.
void Velkaro::showLanguageFrames(Guard& g) {
    g([&] { SprachAuswahl->setVisible(true); });
    g([&] {
        SprachAuswahl_Image->setPicture(LadeBild(OcxName + "\\" + OcxName + "_flagpost_" +
                                                 Skalierung().AufloesungText + ".gif"));
    });
    if (g.test([&] { return PasswortStufe == 5; })) {
        g([&] { HeaderAuswahl_Image->setPicture(SprachAuswahl_Image->picture()); });
        g([&] { SprachAuswahlSym->setVisible(true); });
        g([&] { HeaderAuswahlSym->setVisible(true); });
        g([&] { HeaderAuswahl->setVisible(true); });
    }
}

}  // namespace velkaro
