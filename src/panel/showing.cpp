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
#include "panel/velkaro.h"
#include "storage/ini_model.h"
#include "storage/preset_defs.h"

namespace velkaro {

namespace {

bool hasEntryLimits(int item) {
    return item == Sprachwiederholung || (item >= Tag && item <= Sekunde);
}

// The background graphic is on; a Null value counts as off.
bool backgroundOn() {
    const Variant v = host::platform().variables().read("Ch-1.param_client<.hintergrundgrafik>");
    return !v.isNull() && v.toBoolean();
}

}  // namespace

void Velkaro::UserControl_Show() {
    Guard g("UserControl_Show");
    const ScaleState& s = Skalierung();
    const std::string engineeringBild = "Standard\\F_engine_" + s.AufloesungText + ".gif";

    std::int16_t n = 0;
    g([&] { n = INI_Datenbank_Einlesen(OcxName + "\\" + OcxName + ".mdb", "0", "alle"); });
    if (g.test([&] { return n > 0; })) {
        for (int item = 1; item <= kPresetItems; ++item) {
            std::int16_t r = -1;
            g([&] { r = INI_Daten_Lesen(kDefinitionName.at(item), 0); });
            if (g.test([&] { return r > 0; })) g([&] { ItemDefs.at(item) = PresetDefTable(r); });
            if (g.test([&] { return hasEntryLimits(item); })) {
                g([&] {
                    element(Sollwert, item)
                        .setLowerLimit(Variant(ItemDefs.at(item).Min).toString());
                });
                g([&] {
                    element(Sollwert, item)
                        .setUpperLimit(Variant(ItemDefs.at(item).Max).toString());
                });
            }
        }
    }

    g([&] { OpenIni(OcxName + "\\" + OcxName + ".ini", true, false, g.procedure()); });
    const std::string maschine = "Machine" + std::to_string(AktuelleMaschine);
    for (int key = 1; key <= 10; ++key) {
        TastenEintrag& taste = Tastenbelegung.at(key);
        const std::string name = "F" + std::to_string(key);
        g([&] { taste.Belegt = InputIniBoolean(maschine, name, false); });
        if (g.test([&] { return taste.Belegt; }))
            g([&] { taste.BildDatei = InputIniString("Footer", name, true); });
        else
            g([&] { taste.BildDatei = "Standard\\empty_" + s.AufloesungText + ".gif"; });
        g([&] {
            Fußzeile->setTasteText(key, int16(int16(1000 + int16(100 * AktuelleMaschine)) + key));
        });
    }
    g([&] {
        Tastenbelegung.at(3).BildDatei = InputIniString("Footer", "F3", true) +
                                         std::to_string(PasswortStufe) + "_" + s.AufloesungText +
                                         ".gif";
    });
    g([&] { CloseIni(g.procedure()); });

    g([&] { WerteLesen(); });
    g([&] { EingabeDarstellen(false); });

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

    g([&] { FußzeileFreigabe(true); });
    if (g.test([&] { return PasswortStufe == 5; }))
        g([&] { Fußzeile->setTasteBild(4, engineeringBild); });
    for (int key = 1; key <= 10; ++key) {
        const TastenEintrag& taste = Tastenbelegung.at(key);
        if (g.test([&] { return !taste.Belegt && key != 4; })) continue;
        std::string b;
        g([&] { b = trimBlanks(taste.BildDatei); });
        if (g.test([&] { return b.empty(); })) continue;
        if (g.test([&] { return key == 4; })) {
            if (g.test([&] { return PasswortStufe == 5; }))
                g([&] { Fußzeile->setTasteBild(4, engineeringBild); });
        } else {
            g([&] { Fußzeile->setTasteBild(key, b); });
            g([&] { Fußzeile->setTasteFreigabe(key, true); });
        }
    }
    g([&] { Fußzeile->setTasteBild(11, "Standard\\F_Exit_" + s.AufloesungText + ".gif"); });
    g([&] { Fußzeile->setTasteFreigabe(11, true); });

    g([&] { SprachAuswahl->setVisible(true); });
    g([&] {
        SprachAuswahl_Image->setPicture(
            LadeBild(OcxName + "\\" + OcxName + "_flagpost_" + s.AufloesungText + ".gif"));
    });
    if (g.test([&] { return PasswortStufe == 5; })) {
        g([&] { HeaderAuswahl_Image->setPicture(SprachAuswahl_Image->picture()); });
        g([&] { SprachAuswahlSym->setVisible(true); });
        g([&] { HeaderAuswahlSym->setVisible(true); });
        g([&] { HeaderAuswahl->setVisible(true); });
    }
}

}  // namespace velkaro
