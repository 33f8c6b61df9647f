#include "flags/flag_selection.h"

#include "base/panel_look.h"
#include "common/err_message.h"
#include "common/guard.h"
#include "common/scaling.h"
#include "flags/language_frame.h"

namespace velkaro {

namespace {

constexpr float kRowHeight = 510;

}  // namespace

FlagSelection::FlagSelection(host::UserControlSite& site)
    : site(site),
      BildBox(site.createPictureBox(
          {.name = "BildBox", .left = 165, .top = 165, .width = 3750, .height = 990})),
      Bild(site.createImage({.name = "Bild",
                             .container = &BildBox,
                             .left = 1260,
                             .top = 120,
                             .width = 1200,
                             .height = 690})),
      Down(site.createCommandButton(
          {.name = "Down", .left = 165, .top = 1335, .width = 3780, .height = 675})),
      Picture2(site.createPictureBox(
          {.name = "Picture2", .left = 165, .top = 2190, .width = 3750, .height = 5160})),
      RahmenFahne(site.createShape({.name = "RahmenFahne",
                                    .container = &Picture2,
                                    .left = 2910,
                                    .top = 75,
                                    .width = 630,
                                    .height = 375})),
      Up(site.createCommandButton(
          {.name = "Up", .left = 165, .top = 7530, .width = 3780, .height = 675})),
      Ok(site.createCommandButton(
          {.name = "Ok", .left = 165, .top = 8385, .width = 1800, .height = 1200})),
      Esc(site.createCommandButton(
          {.name = "Esc", .left = 2145, .top = 8385, .width = 1800, .height = 1200})),
      VWLanguage(site.createLanguageSelector("VWLanguage")) {
    for (std::int16_t i = 1; i <= kRows; ++i) {
        const float top = (i - 1) * kRowHeight;
        FahneText[i] = &site.createTextIndex({.name = "FahneText",
                                              .index = i,
                                              .container = &Picture2,
                                              .top = top,
                                              .width = 2760,
                                              .height = kRowHeight,
                                              .visible = false,
                                              .font = {kPanelFont, 12}},
                                             "");
        Hinter[i] = &site.createShape({.name = "Hinter",
                                       .index = i,
                                       .container = &Picture2,
                                       .left = 2760,
                                       .top = top,
                                       .width = 930,
                                       .height = kRowHeight});
        Fahne[i] = &site.createImage({.name = "Fahne",
                                      .index = i,
                                      .container = &Picture2,
                                      .left = 2925,
                                      .top = 90 + top,
                                      .width = 600,
                                      .height = 345,
                                      .visible = false});
    }
    // Design settings: the pictures stretch to their images, the cells behind the flags
    // are filled.
    Bild.setProperty("Stretch", true);
    for (int i = 1; i <= kRows; ++i) {
        Fahne[i]->setProperty("Stretch", true);
        Hinter[i]->setProperty("BackStyle", static_cast<std::int16_t>(1));
    }
    RahmenFahne.setBorderColor(kNeutralGrey);
    FahnenListe.fill(-1);
    site.setBackColor(kNeutralGrey);
    site.onResize = [this] { UserControl_Resize(); };
}

void FlagSelection::UserControl_Initialize() {
    Guard g("2 UserControl_Initialize");
    g([&] { HoleAufloesung(1280); });
    g([&] { site.setWidth(kDesignWidth * Skalierung().FaktorX); });
    g([&] { site.setHeight(kDesignHeight * Skalierung().FaktorY); });
    auto place = [&](host::Control& control, bool mitSchrift) {
        g([&] { PosObjektEntwurf(control, mitSchrift, 8); });
    };
    for (int i = 1; i <= kRows; ++i) {
        place(*Fahne[i], false);
        place(*Hinter[i], false);
        place(*FahneText[i], true);
    }
    for (host::Control* control :
         {static_cast<host::Control*>(&Esc), static_cast<host::Control*>(&Ok),
          static_cast<host::Control*>(&Up), static_cast<host::Control*>(&Down),
          static_cast<host::Control*>(&Bild), static_cast<host::Control*>(&BildBox),
          static_cast<host::Control*>(&Picture2)}) {
        place(*control, false);
    }
}

void FlagSelection::UserControl_Resize() {
    KeepDesignSize(site, kDesignWidth, kDesignHeight);
}

void FlagSelection::UserControl_Terminate() {
    FehlerMelderSchliessen(CloseFailures::Report, "UserControl_Terminate");
}

void FlagSelection::Rahmen(const Variant& x1, const Variant& y1, const Variant& x2,
                           std::int16_t y2) {
    LanguageFrame(site.surface(), x1, y1, x2, y2);
}

}  // namespace velkaro
