// SPDX-License-Identifier: MIT
// The page's two public methods of its own, locking and releasing the footer and the
// raised frame drawn on the page, and the normal role of footer keys 10 and 11.

#include "base/int16.h"
#include "base/panel_look.h"
#include "common/guard.h"
#include "common/raised_frame.h"
#include "common/scaling.h"
#include "panel/velkaro.h"

namespace velkaro {

// Locking the footer stores each key's current colour in TastenFarbe and greys the key; releasing
// paints the stored colours back. The two calls therefore work as a pair around a dialog, with
// TastenFarbe as the state between them. TastenZehnUndElfNormal sets the pictures, texts and
// colour of the last two keys directly, and Rahmen only converts its corners before drawing.
void Velkaro::FußzeileFreigabe(bool Freigabe) {
    Guard g("FußzeileFreigabe");
    if (g.test([&] { return Freigabe; })) {
        for (int key = 1; key <= 10; ++key) {
            // Key 4 depends on the engineering level instead of on its Belegt entry.
            if (g.test([&] { return key != 4; })) {
                if (g.test([&] { return Tastenbelegung.at(key).Belegt; }))
                    g([&] { Fußzeile->setTasteFreigabe(key, true); });
            } else if (g.test([&] { return PasswortStufe == 5; })) {
                g([&] { Fußzeile->setTasteFreigabe(4, true); });
            }
            // The colour returns even to a key that stays locked.
            g([&] { Fußzeile->setTasteFarbe(key, TastenFarbe.at(key)); });
        }
        g([&] { Fußzeile->setTasteFreigabe(11, true); });
    } else {
        for (int key = 1; key <= 11; ++key) {
            // Must precede the grey below, or the release would bring back grey.
            g([&] { TastenFarbe.at(key) = Fußzeile->tasteFarbeAktuell(key); });
            g([&] { Fußzeile->setTasteFreigabe(key, false); });
            g([&] { Fußzeile->setTasteFarbe(key, kNeutralGrey); });
        }
    }
}

void Velkaro::TastenZehnUndElfNormal(Guard& g) {
    const ScaleState& s = Skalierung();
    g([&] { Fußzeile->setTasteFarbe(10, kNeutralGrey); });
    g([&] { Fußzeile->setTasteFreigabe(10, false); });
    g([&] { Fußzeile->setTasteBild(10, Tastenbelegung.at(10).BildDatei); });
    g([&] { Fußzeile->setTasteBild(11, "Standard\\F_Exit_" + s.AufloesungText + ".gif"); });
    // The text numbers depend on the machine: for machine 2, key 10 gets 200 + 1010 = 1210 and key
    // 11 gets 1211.
    g([&] { Fußzeile->setTasteText(10, int16(int16(100 * AktuelleMaschine) + 1010)); });
    g([&] { Fußzeile->setTasteText(11, int16(int16(100 * AktuelleMaschine) + 1011)); });
}

void Velkaro::Rahmen(const Variant& x1v, const Variant& y1v, const Variant& x2v, std::int16_t y2) {
    Guard g("Rahmen");
    float x1 = 0, y1 = 0, x2 = 0;
    g([&] { x1 = x1v.toSingle(); });
    g([&] { y1 = y1v.toSingle(); });
    g([&] { x2 = x2v.toSingle(); });
    RaisedFrame(g, site.surface(), x1, y1, x2, y2, 15);
}

}  // namespace velkaro
