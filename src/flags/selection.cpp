#include "flags/selection.h"

#include "base/panel_look.h"
#include "common/err_message.h"
#include "common/guard.h"
#include "common/scaling.h"
#include "flags/language_frame.h"

namespace velkaro {

namespace {
const host::Font kKeyFont{kPanelFont, 12};
}  // namespace

Selection::Selection(host::UserControlSite& site)
    : site(site),
      EngineeringTaste(site.createKey({.name = "EngineeringTaste",
                                       .left = 165,
                                       .top = 7680,
                                       .width = 2760,
                                       .height = 1280,
                                       .font = kKeyFont})),
      Pseudo(site.createTextIndex({.name = "Pseudo",
                                   .left = 210,
                                   .top = 8970,
                                   .width = 1515,
                                   .height = 240,
                                   .visible = false,
                                   .font = kKeyFont},
                                  "")),
      VWLanguage(site.createLanguageSelector("VWLanguage")) {
    for (std::int16_t i = 1; i <= 4; ++i) {
        Fahne[i] = &site.createKey({.name = "Fahne",
                                    .index = i,
                                    .left = 165,
                                    .top = 165 + (i - 1) * 1830.0f,
                                    .width = 2760,
                                    .height = 1740,
                                    .visible = false,
                                    .font = kKeyFont});
    }
    site.setBackColor(kNeutralGrey);
    site.onResize = [this] { UserControl_Resize(); };
}

void Selection::UserControl_Initialize() {
    Guard g("1 UserControl_Initialize");
    g([&] { HoleAufloesung(1280); });
    g([&] { site.setWidth(kDesignWidth * Skalierung().FaktorX); });
    g([&] { site.setHeight(kDesignHeight * Skalierung().FaktorY); });
    g([&] { PosObjektEntwurf(Pseudo, true, 8); });
    for (int i = 1; i <= 4; ++i) {
        g([&] { PosObjektEntwurf(*Fahne[i], true, 8); });
        g([&] {
            host::Font font = Fahne[i]->font();
            const host::Font source = Pseudo.font();
            font.name = source.name;
            font.bold = source.bold;
            font.charset = source.charset;
            font.weight = source.weight;
            Fahne[i]->setFont(font);
        });
    }
    g([&] { PosObjektEntwurf(EngineeringTaste, false, 8); });
}

void Selection::UserControl_Resize() {
    KeepDesignSize(site, kDesignWidth, kDesignHeight);
}

void Selection::UserControl_Terminate() {
    FehlerMelderSchliessen(CloseFailures::Report, "UserControl_Terminate");
}

void Selection::Rahmen(const Variant& x1, const Variant& y1, const Variant& x2, std::int16_t y2) {
    LanguageFrame(site.surface(), x1, y1, x2, y2);
}

}  // namespace velkaro
