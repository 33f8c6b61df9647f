// SPDX-License-Identifier: MIT
#include "flags/flag.h"

#include <cmath>

#include "base/int16.h"
#include "base/panel_look.h"
#include "common/err_message.h"
#include "common/guard.h"
#include "common/scaling.h"
#include "host/platform.h"

namespace velkaro {

namespace {

// The wave's constant: a little less than 2 pi, so that the wave does not quite close
// over the picture's width.
constexpr double k = 6.2426;

// Source and display first cover the whole control; the resize rule keeps them so.
host::Placement wholeControl(const char* name, bool visible) {
    return {.name = name,
            .width = Flag::kDesignWidth,
            .height = Flag::kDesignHeight,
            .visible = visible};
}

// Rounded to a 16-bit integer, halves to even; Overflow beyond 16 bits.
std::int16_t gerundet(double value) {
    return Variant(value).toInteger();
}

// Runs `body(x)` for the picture's pixel columns x = 0, 15, ... up to W - 15 rounded.
template <class Body>
void jedeSpalte(Guard& g, const host::PictureBox& Quelle, Body body) {
    std::int16_t letzte = -1;
    g([&] { letzte = gerundet(Quelle.width() - 15); });
    for (int x = 0; g.loopTest([&] { return x <= letzte; }); x += 15) body(static_cast<float>(x));
}

// Copies the source column at x (15 wide, the full height) onto the display at (x, top).
void SpalteKopieren(host::PictureBox& Anzeige, host::PictureBox& Quelle, float x, float top) {
    const float H = Quelle.height();
    Anzeige.surface().copy(Quelle.surface(), x, 0, 15, H, x, top, 15, H);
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
    Timer.onTimer = [this] { Timer_Timer(); };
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

void Flag::UserControl_Terminate() {
    Guard g("UserControl_Terminate");
    g([&] { Timer.setEnabled(false); });
    FehlerMelderSchliessen(CloseFailures::Ignore, g.procedure());
}

void Flag::Start(const std::string& BildName, Colour HintergrundFarbe, bool Wert) {
    Guard g("Start");
    if (!Wert) {
        g([&] { Timer.setEnabled(false); });
        jedeSpalte(g, Quelle, [&](float x) {
            g([&] { Anzeige.surface().line(x, 0, x, 2 * Quelle.width() / 15, Farbe); });
            g([&] { SpalteKopieren(Anzeige, Quelle, x, 2 * Quelle.width() / 15); });
            g([&] {
                Anzeige.surface().line(x, 2 * Quelle.width() / 15 + Quelle.height(), x,
                                       Anzeige.height(), Farbe);
            });
        });
        return;
    }
    g([&] { Farbe = HintergrundFarbe; });
    g([&] { site.setBackColor(Farbe); });
    g([&] { Phase = 0; });
    // An empty name is the container's word that the flag has no picture file: the display
    // shows its own background.
    if (BildName.empty()) {
        g([&] { Quelle.surface().setPicture(nullptr); });
        g([&] { Anzeige.surface().clear(); });
    } else {
        g([&] { Quelle.surface().setPicture(host::platform().pictures().load(BildName)); });
    }
    g([&] { Intervall = gerundet(double(Quelle.width()) * Quelle.height() / 225 * 0.01); });
    g([&] { Spalten = gerundet(Quelle.width() / 15); });
    g([&] { Anzeige.setWidth(Quelle.width()); });
    g([&] { Anzeige.setHeight(4 * Quelle.width() / 15 + Quelle.height()); });
    jedeSpalte(g, Quelle, [&](float x) {
        g([&] { SpalteKopieren(Anzeige, Quelle, x, 2 * Quelle.width() / 15); });
    });
    g([&] { Timer.setInterval(Intervall); });
    g([&] { Timer.setEnabled(true); });
}

void Flag::Enabled(bool Wert) {
    Guard g("Enabled");
    g([&] { site.setEnabled(Wert); });
}

void Flag::BackColor(Colour Wert) {
    Guard g("BackColor");
    g([&] { Farbe = Wert; });
    g([&] { site.setBackColor(Wert); });
}

void Flag::Timer_Timer() {
    Guard g("Timer_Timer");
    g([&] { Timer.setEnabled(false); });
    g([&] { Flattern(); });
    g([&] { Timer.setEnabled(true); });
}

void Flag::Flattern() {
    Guard g("Flattern");
    const std::int16_t S = Spalten;
    const std::int16_t P = Phase;
    std::int16_t a = 0, ende = -1, x = 0, d = 0, t = 0;
    g([&] { a = gerundet(-std::sin(int16(P + 1) * k / S) * (S / 2.0)); });
    g([&] { ende = int16(S + P - 1); });
    for (int i = P; g.loopTest([&] { return i <= ende; }); ++i) {
        g([&] { x = int16((i - P) * 15); });
        g([&] { d = gerundet(std::sin(i * k / S) * S + int16(2 * S) + a); });
        g([&] { t = int16(d + a); });  // a twice: the leftmost column stays near rest
        g([&] { Anzeige.surface().line(x, 0, x, t, Farbe); });
        g([&] { SpalteKopieren(Anzeige, Quelle, x, t); });
        g([&] { Anzeige.surface().line(x, t + Quelle.height(), x, Anzeige.height(), Farbe); });
    }
    g([&] { Phase = int16(Phase + 1); });
    if (g.test([&] { return Phase > Spalten; })) g([&] { Phase = 0; });
}

}  // namespace velkaro
