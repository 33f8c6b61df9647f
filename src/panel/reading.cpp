// SPDX-License-Identifier: MIT
// Reading the current settings from the host's process variables into the page.

#include "common/guard.h"
#include "panel/process_variables.h"
#include "panel/velkaro.h"

namespace velkaro {

// Each setting is read into its member and then shown on its control, so the page starts again
// from the host's values with nothing marked as changed. The languages come first and switch the
// runtime, the header and the flags. Locking, colours and the footer release come last, once the
// values are in place.
void Velkaro::WerteLesen() {
    Guard g("WerteLesen");

    g([&] { Geaendert = false; });
    TastenZehnUndElfNormal(g);

    g([&] { AnzeigeSprache = readVariable("Ch-1.param_client<.sprache>").toInteger(); });
    g([&] { HeaderSprache = readVariable("Ch-1.param_client<.hsprache>").toInteger(); });
    // Zero counts as no language set: the display falls back to 1033 (US English), the header to
    // 1031 (German), before either is used below.
    if (g.test([&] { return AnzeigeSprache == 0; })) g([&] { AnzeigeSprache = 1033; });
    if (g.test([&] { return HeaderSprache == 0; })) g([&] { HeaderSprache = 1031; });
    g([&] { VWLanguage->setLanguage(AnzeigeSprache); });
    g([&] { Header->setSprachen(AnzeigeSprache, HeaderSprache); });
    g([&] { SpracheAnzeigen(); });

    g([&] { element(Sollwert, 2).setValue(std::int16_t{0}); });
    g([&] { Hintergrund = readVariable("Ch-1.param_client<.hintergrundgrafik>").toBoolean(); });
    g([&] { element(Schalter, 3).setZustand(Hintergrund); });
    g([&] { DatumFormat = readVariable("Ch-1.param_client<.formatdatum>").toInteger(); });
    g([&] { FormatDatumAnzeigen(); });

    if (g.test([&] { return LinienDisplay; })) {
        g([&] { LinienGruppe = readVariable("parameter<.liniendis_grou>").toBoolean(); });
        g([&] { element(Schalter, 11).setZustand(LinienGruppe); });
        // Both jump bits come from the one variable, or neither changes.
        g([&] {
            // Bit 0 is the error jump, bit 1 the warning jump: v = 2 gives false and true, v = 3
            // sets both.
            const std::int16_t v = readVariable("Ch-1.int_linie<.li_b_sprung>").toInteger();
            SprungFehler = (v & 1) == 1;
            SprungWarnung = (v & 2) == 2;
        });
        g([&] { element(Schalter, 12).setZustand(SprungFehler); });
        g([&] { element(Schalter, 13).setZustand(SprungWarnung); });
    }

    // With false, green left from an earlier change turns black on operable inputs.
    g([&] { EingabeDarstellen(false); });
    g([&] { FußzeileFreigabe(true); });
}

}  // namespace velkaro
