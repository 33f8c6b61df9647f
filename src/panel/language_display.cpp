// SPDX-License-Identifier: MIT
// Showing the display and the header language as waving flags, and the captions' alignment
// for right-to-left reading.

#include "base/panel_look.h"
#include "common/guard.h"
#include "common/project_files.h"
#include "common/scaling.h"
#include "panel/velkaro.h"
#include "storage/language_catalogue.h"

namespace velkaro {

namespace {

constexpr std::int16_t kArabic = 1025;

}  // namespace

void Velkaro::SpracheAnzeigen() {
    Guard g("SpracheAnzeigen");

    // The catalogue entry 1 to 4 of a language, or 1 when it is none of them.
    auto entryOf = [&](std::int16_t lcid) {
        int i = 1;
        while (g.loopTest([&] { return LanguageCatalogue(i).LCID != lcid && i < 5; })) ++i;
        if (g.test([&] { return i == 5; })) i = 1;
        return i;
    };
    auto flagPicture = [&](int i) {
        return HoleDateiNamen("standard\\flag_" + std::to_string(LanguageCatalogue(i).Flag) + "_" +
                              Skalierung().AufloesungText + ".bmp");
    };

    const int display = entryOf(AnzeigeSprache);
    g([&] { Flag->Start(flagPicture(display), kNeutralGrey, true); });
    const int header = entryOf(HeaderSprache);
    g([&] { HeaderFlag->Start(flagPicture(header), kNeutralGrey, true); });

    const int alignment = g.test([&] { return VWLanguage->language() == kArabic; }) ? 4 : 1;
    g([&] { Überschrift->setAlignment(alignment); });
    g([&] { element(Einheit, 2).setAlignment(alignment); });
    for (int i : {1, 2, 3, 4, 5, 8}) {
        g([&] { element(Beschriftung, i).setAlignment(alignment); });
    }
}

}  // namespace velkaro
