#include "flags/flag.h"

#include "base/panel_look.h"
#include "common/err_message.h"
#include "common/guard.h"
#include "common/scaling.h"
#include "host/platform.h"

namespace velkaro {

namespace {

// Source and display first cover the whole control; the resize rule keeps them so.
host::Placement wholeControl(const char* name, bool visible) {
    return {.name = name,
            .width = Flag::kDesignWidth,
            .height = Flag::kDesignHeight,
            .visible = visible};
}

}  // namespace

Flag::Flag(host::UserControlSite& site)
    : site(site),
      Quelle(site.createPictureBox(wholeControl("Quelle", false))),
      Anzeige(site.createPictureBox(wholeControl("Anzeige", true))),
      Timer(site.createTimer("Timer", 0, false)) {
    Quelle.setProperty("AutoSize", true);  // the source takes the loaded picture's size
    Anzeige.setBackColor(kNeutralGrey);
    site.onResize = [this] { UserControl_Resize(); };
    auto click = [this] {
        if (Click) Click();
    };
    site.onClick = click;
    Quelle.onClick = click;
    Anzeige.onClick = click;
}

void Flag::UserControl_Initialize() {
    Guard g("3 UserControl_Initialize");
    g([&] { HoleAufloesung(1280); });
    g([&] { site.setHeight(kDesignHeight * Skalierung().FaktorY); });
    g([&] { site.setWidth(kDesignWidth * Skalierung().FaktorX); });
    g([&] { PosObjektEntwurf(Anzeige, false, 8); });
}

void Flag::UserControl_Resize() {
    Guard g("UserControl_Resize");
    g([&] { Quelle.setWidth(site.width()); });
    g([&] { Quelle.setHeight(site.height()); });
    g([&] { Anzeige.setWidth(site.width()); });
    g([&] { Anzeige.setHeight(site.height()); });
}

void Flag::Start(const std::string& BildName, Colour HintergrundFarbe, bool Wert) {
    Guard g("Start");
    if (!Wert) return;
    g([&] { Farbe = HintergrundFarbe; });
    g([&] { site.setBackColor(Farbe); });
    g([&] { Phase = 0; });
    g([&] { Quelle.surface().setPicture(host::platform().pictures().load(BildName)); });
}

void Flag::Enabled(bool Wert) {
    Guard g("Enabled");
    g([&] { site.setEnabled(Wert); });
}

void Flag::UserControl_Terminate() {
    Guard g("UserControl_Terminate");
    g([&] { Timer.setEnabled(false); });
    FehlerMelderSchliessen(CloseFailures::Ignore, g.procedure());
}

}  // namespace velkaro
