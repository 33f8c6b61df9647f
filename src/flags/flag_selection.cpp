#include "flags/flag_selection.h"

#include "common/err_message.h"
#include "common/guard.h"
#include "common/scaling.h"
#include "flags/language_frame.h"

namespace velkaro {

namespace {

host::Placement at(const char* name, std::int16_t index, host::Control* container, float left,
                   float top, float width, float height, bool visible = true) {
    host::Placement p;
    p.name = name;
    p.index = index;
    p.container = container;
    p.left = left;
    p.top = top;
    p.width = width;
    p.height = height;
    p.visible = visible;
    return p;
}

constexpr float kRowHeight = 510;

}  // namespace

FlagSelection::FlagSelection(host::UserControlSite& site)
    : site(site),
      BildBox(site.createPictureBox(at("BildBox", -1, nullptr, 165, 165, 3750, 990))),
      Bild(site.createImage(at("Bild", -1, &BildBox, 1260, 120, 1200, 690))),
      Down(site.createCommandButton(at("Down", -1, nullptr, 165, 1335, 3780, 675))),
      Picture2(site.createPictureBox(at("Picture2", -1, nullptr, 165, 2190, 3750, 5160))),
      RahmenFahne(site.createShape(at("RahmenFahne", -1, &Picture2, 2910, 75, 630, 375))),
      Up(site.createCommandButton(at("Up", -1, nullptr, 165, 7530, 3780, 675))),
      Ok(site.createCommandButton(at("Ok", -1, nullptr, 165, 8385, 1800, 1200))),
      Esc(site.createCommandButton(at("Esc", -1, nullptr, 2145, 8385, 1800, 1200))),
      VWLanguage(site.createLanguageSelector("VWLanguage")) {
    for (std::int16_t i = 1; i <= kRows; ++i) {
        const float top = (i - 1) * kRowHeight;
        host::Placement text = at("FahneText", i, &Picture2, 0, top, 2760, kRowHeight, false);
        text.font = {"Lucida Sans Unicode", 12};
        FahneText[i] = &site.createTextIndex(text, "");
        Hinter[i] = &site.createShape(at("Hinter", i, &Picture2, 2760, top, 930, kRowHeight));
        Fahne[i] = &site.createImage(at("Fahne", i, &Picture2, 2925, 90 + top, 600, 345, false));
    }
    RahmenFahne.setBorderColor(rgb(192, 192, 192));
    FahnenListe.fill(-1);
    site.setBackColor(rgb(192, 192, 192));
    site.onResize = [this] { UserControl_Resize(); };
}

void FlagSelection::UserControl_Initialize() {
    Guard g("2 UserControl_Initialize");
    g([&] { HoleAufloesung(1280); });
    g([&] { site.setWidth(kDesignWidth * Skalierung().FaktorX); });
    g([&] { site.setHeight(kDesignHeight * Skalierung().FaktorY); });
    auto place = [&](host::Control& control, bool mitSchrift) {
        g([&] { PosObjekt(control, 0, 0, 0, 0, mitSchrift, 8, 1280, 15, 15, false); });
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

void FlagSelection::UserControl_Resize() { KeepDesignSize(site, kDesignWidth, kDesignHeight); }

void FlagSelection::UserControl_Terminate() {
    FehlerMelderSchliessen(CloseFailures::Report, "UserControl_Terminate");
}

void FlagSelection::Rahmen(const Variant& x1, const Variant& y1, const Variant& x2,
                           std::int16_t y2) {
    LanguageFrame(site.surface(), x1, y1, x2, y2);
}

}  // namespace velkaro
