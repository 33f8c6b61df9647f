// SPDX-License-Identifier: MIT
#include "flags/flag_selection.h"

#include "base/int16.h"
#include "base/panel_look.h"
#include "common/err_message.h"
#include "common/guard.h"
#include "common/project_files.h"
#include "common/scaling.h"
#include "flags/flag_numbers.h"
#include "flags/language_frame.h"
#include "host/platform.h"
#include "storage/language_catalogue.h"

namespace velkaro {

namespace {

// Design height of one row in twips, 34 pixels at 15 twips each. Ten rows take 5100 of the 5160
// twips of Picture2, so a taller row or an eleventh one would run out of the box.
constexpr float kRowHeight = 510;
constexpr Colour kAuswahlHinter = rgb(0, 0, 192);
constexpr Colour kAuswahlText = rgb(255, 255, 255);
constexpr Colour kText = rgb(0, 0, 0);

// Position `p` of the list; Subscript out of range (9) outside 0 to 99.
std::int16_t& eintrag(std::array<std::int16_t, FlagSelection::kListSize>& liste, int p) {
    // Checked by hand because std::array's [] does not check. `p` is an int, so a position
    // computed from a row and Erste arrives here unwrapped and a bad one is caught.
    if (p < 0 || p >= FlagSelection::kListSize) throw failures::subscriptOutOfRange();
    return liste[p];
}

// A picture of the panel's own design: the project's OK or ESC metafile. A design picture
// that cannot be loaded leaves the key without one and tells nobody.
host::PicturePtr Entwurfsbild(const std::string& Datei) {
    try {
        host::Platform& p = host::platform();
        return p.pictures().load(p.project().fullPath(Datei));
    } catch (...) {
        return nullptr;
    }
}

// The list's picture of flag `n` at position `p`: position 0 is no flag.
host::PicturePtr ListenBild(int p, std::int16_t n) {
    // LadeBild tells the operator about a missing picture, unlike Entwurfsbild. The position
    // decides, not `n`, though both are equal in a list built by FahnenEinlesen.
    return LadeBild(p > 0 ? FahnenBildName(n) : LeerBildName());
}

}  // namespace

// The members are references to children that `site` creates, initialised in the order the class
// declares them. BildBox must therefore stay declared before Bild, and Picture2 before
// RahmenFahne, since each is named as the other's container.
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
    // Rows count from 1 to match the Index of the click handlers; element 0 of the three arrays
    // stays null and must not be used.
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
        // The flag sits inside its cell: 165 twips free on the left and right of the 930 wide
        // Hinter, 90 above and 75 below within the row's 510.
        Fahne[i] = &site.createImage({.name = "Fahne",
                                      .index = i,
                                      .container = &Picture2,
                                      .left = 2925,
                                      .top = 90 + top,
                                      .width = 600,
                                      .height = 345,
                                      .visible = false});
        // The row number is captured by value because `i` is gone once the loop ends. The handlers
        // also hold `this`, so the panel must stay at its address while the children can raise
        // clicks.
        Fahne[i]->onClick = [this, i] { Fahne_Click(i); };
        FahneText[i]->onClick = [this, i] { FahneText_Click(i); };
    }
    // Design settings: the pictures stretch to their images, the cells behind the flags
    // are filled.
    Bild.setProperty("Stretch", true);
    for (int i = 1; i <= kRows; ++i) {
        Fahne[i]->setProperty("Stretch", true);
        Hinter[i]->setProperty("BackStyle", static_cast<std::int16_t>(1));
    }
    RahmenFahne.setBorderColor(kNeutralGrey);
    // The array starts as zeros, and 0 is a valid entry (no flag), so unused positions need -1 to
    // be told apart.
    FahnenListe.fill(-1);
    Down.onClick = [this] { Down_Click(); };
    Up.onClick = [this] { Up_Click(); };
    Ok.onClick = [this] { Ok_Click(); };
    Esc.onClick = [this] { Esc_Click(); };
    site.setBackColor(kNeutralGrey);
    site.onResize = [this] { UserControl_Resize(); };
    site.onShow = [this] { UserControl_Show(); };
}

void FlagSelection::UserControl_Initialize() {
    // Every g(...) is a step of its own: when one fails, the failure is reported and the next one
    // runs. Later steps must not rely on an earlier one having succeeded.
    Guard g("2 UserControl_Initialize");
    // Must come first: until it has run the factors are 0 and the panel would get no size. On an
    // 800 pixel screen FaktorX is 800 / 1280 = 0.625, which makes the panel 2568.75 twips wide.
    g([&] { HoleAufloesung(1280); });
    g([&] { site.setWidth(kDesignWidth * Skalierung().FaktorX); });
    g([&] { site.setHeight(kDesignHeight * Skalierung().FaktorY); });
    auto place = [&](host::Control& control, bool mitSchrift) {
        // Scales the geometry the control has at that moment, so each control may pass through
        // here only once; a second pass would shrink it again. Only the language names have their
        // font scaled as well.
        g([&] { PosObjektEntwurf(control, mitSchrift, 8); });
    };
    for (int i = 1; i <= kRows; ++i) {
        place(*Fahne[i], false);
        place(*Hinter[i], false);
        place(*FahneText[i], true);
    }
    // RahmenFahne is not in this list: Anzeigen derives its place and size from the selected row's
    // flag, which is already scaled.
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

// The keys' pictures are set when the list is shown, not when the page is made: most runs
// never show it.
void FlagSelection::UserControl_Show() {
    Guard g("UserControl_Show");
    g([&] { Ok.setPicture(Entwurfsbild("Standard\\OK.wmf")); });
    g([&] { Esc.setPicture(Entwurfsbild("Standard\\ESC.wmf")); });
    const std::string& w = Skalierung().AufloesungText;
    // Up moves towards the end of the list and stands below it, hence the down arrow; Down stands
    // above it and gets the up arrow. The file names carry the screen width, as in
    // "F_down_1024.gif".
    g([&] { Up.setPicture(LadeBild("Standard\\F_down_" + w + ".gif")); });
    g([&] { Down.setPicture(LadeBild("Standard\\F_up_" + w + ".gif")); });
}

void FlagSelection::UserControl_Terminate() {
    FehlerMelderSchliessen(CloseFailures::Report, "UserControl_Terminate");
}

// The parameters hide the members Fahne and Nummer, which is why the slot is stored through
// `this`. With `Wert` false only the three fields change and the rows stay as drawn.
void FlagSelection::Start(std::int16_t Fahne, std::int16_t Nummer, bool Wert) {
    Guard g("Start");
    g([&] { Gestartet = Wert; });
    g([&] { AlteFahne = Fahne; });
    g([&] { this->Nummer = Nummer; });
    if (!Wert) return;
    // FahnenEinlesen writes only the positions it finds, so entries of an earlier, longer list
    // would survive without this.
    g([&] { FahnenListe.fill(-1); });
    g([&] { FahnenEinlesen(); });
    g([&] { Erste = Auswahl = AlteFahne; });
    // Moves the window back so that the last page is full, then stops at the start of a short
    // list; the order of the two tests matters. With 25 flags and flag 20, 30 > 25 gives Erste 15
    // and flag 20 appears in row 6. With 6 flags, 6 - 10 = -4 becomes 0.
    if (g.test([&] { return int16(Erste + kRows) > Anzahl; })) {
        g([&] { Erste = int16(Anzahl - kRows); });
    }
    if (g.test([&] { return Erste < 0; })) {
        g([&] { Erste = 0; });
    }
    g([&] { Anzeigen(); });
}

// Anzahl serves both as the number being tried and as the count so far. If 0 to 23 have pictures,
// 24 has only a name and 25 has neither, the loop ends with Anzahl 25.
void FlagSelection::FahnenEinlesen() {
    Guard g("FahnenEinlesen");
    std::string t;
    auto bildVorhanden = [&] {
        host::Platform& p = host::platform();
        return p.files().isRegularFile(p.project().fullPath(FahnenBildName(Anzahl)));
    };
    g([&] { Anzahl = 0; });
    g([&] { t = VWLanguage.text(SprachTextSchluessel(Anzahl)); });
    while (g.loopTest([&] {
        // A text beginning with "@" counts as no language name. The limit ends the loop at 100
        // entries, before eintrag would reject the position.
        const bool bild = bildVorhanden();
        return (bild || t.rfind('@', 0) != 0) && Anzahl < kListSize;
    })) {
        g([&] { eintrag(FahnenListe, Anzahl) = Anzahl; });
        g([&] { Anzahl = int16(Anzahl + 1); });
        // Reads the name of the next number ahead, because the loop test judges `t` together with
        // the picture of the same Anzahl.
        g([&] { t = VWLanguage.text(SprachTextSchluessel(Anzahl)); });
    }
}

void FlagSelection::Anzeigen() {
    Guard g("Anzeigen");
    const ScaleState& s = Skalierung();
    for (int i = 1; i <= kRows; ++i) {
        // Row 1 shows position Erste: with Erste 15, row 6 shows 15 + 6 - 1 = 20.
        const int p = i + Erste - 1;
        if (g.test([&] { return eintrag(FahnenListe, p) >= 0; })) {
            std::int16_t n = 0;
            g([&] { n = eintrag(FahnenListe, p); });
            g([&] { Fahne[i]->setPicture(ListenBild(p, n)); });
            g([&] {
                std::string t = VWLanguage.text(SprachTextSchluessel(n));
                // A flag that has a picture but no language name is labelled with its number.
                if (t.rfind('@', 0) == 0) t = std::to_string(n);
                FahneText[i]->setText(t);
            });
            if (g.test([&] { return n == Auswahl; })) {
                g([&] { Hinter[i]->setBackColor(kAuswahlHinter); });
                g([&] { Hinter[i]->setBorderColor(kAuswahlHinter); });
                g([&] { FahneText[i]->setBackColor(kAuswahlHinter); });
                g([&] { FahneText[i]->setForeColor(kAuswahlText); });
                // Lays the frame one pixel outside the flag on each side. Unscaled, row 3 has its
                // flag at 2925, 1110 with 600 x 345, so the frame goes to 2910, 1095 with 630 x
                // 375.
                g([&] { RahmenFahne.setLeft(Fahne[i]->left() - s.TwipsProPixelX); });
                g([&] { RahmenFahne.setTop(Fahne[i]->top() - s.TwipsProPixelY); });
                g([&] { RahmenFahne.setWidth(Fahne[i]->width() + 2 * s.TwipsProPixelX); });
                g([&] { RahmenFahne.setHeight(Fahne[i]->height() + 2 * s.TwipsProPixelY); });
                if (g.test([&] { return p > 0; })) {
                    g([&] { Bild.setPicture(LadeBild(FahnenBildName(n))); });
                    g([&] {
                        // Centres the preview in BildBox, whose design height is 990. Unscaled, a
                        // Bild 690 high gets top (990 - 690) / 2 = 150.
                        Bild.setTop((KorrekturTwipPix(990 * s.FaktorY, true, 1280, 15, 15) -
                                     Bild.height()) /
                                    2);
                    });
                } else {
                    g([&] { Bild.setPicture(LadeBild(LeerBildName())); });
                }
            } else {
                // The rows are reused for other flags, so one that was highlighted before has to
                // be set back explicitly.
                g([&] { Hinter[i]->setBackColor(kNeutralGrey); });
                g([&] { Hinter[i]->setBorderColor(kNeutralGrey); });
                g([&] { FahneText[i]->setBackColor(kNeutralGrey); });
                g([&] { FahneText[i]->setForeColor(kText); });
            }
            g([&] { Fahne[i]->setVisible(true); });
            g([&] { FahneText[i]->setVisible(true); });
        } else {
            g([&] { Fahne[i]->setVisible(false); });
            g([&] { FahneText[i]->setVisible(false); });
            g([&] { Fahne[i]->setPicture(LadeBild(LeerBildName())); });
        }
    }
    // These are the same limits that Down_Click and Up_Click test, so keep them alike. With 25
    // flags Up stays enabled up to Erste 14 and goes off at 15, where the last row shows flag 24.
    g([&] { Down.setEnabled(Erste > 0); });
    g([&] { Up.setEnabled(int16(Erste + kRows) < Anzahl); });
}

void FlagSelection::Fahne_Click(std::int16_t Index) {
    Guard g("Fahne_Click");
    // Turns the row into a list position, which is also the flag number because FahnenEinlesen
    // stores p at position p. Row 3 with Erste 5 selects flag 7. Nothing is stored before Ok, and
    // the list does not scroll.
    g([&] { Auswahl = int16(Index + Erste - 1); });
    g([&] { Anzeigen(); });
}

void FlagSelection::FahneText_Click(std::int16_t Index) {
    Guard g("FahneText_Click");
    g([&] { Auswahl = int16(Index + Erste - 1); });
    g([&] { Anzeigen(); });
}

// Scrolling changes Erste alone. Auswahl may leave the visible rows and is still what Ok stores.
void FlagSelection::Down_Click() {
    Guard g("Down_Click");
    if (g.test([&] { return Erste > 0; })) {
        g([&] { Erste = int16(Erste - 1); });
    }
    g([&] { Anzeigen(); });
}

void FlagSelection::Up_Click() {
    Guard g("Up_Click");
    if (g.test([&] { return int16(Erste + kRows) < Anzahl; })) {
        g([&] { Erste = int16(Erste + 1); });
    } else {
        // At the end of the list Erste is set to the last full page again, or to 0 when there are
        // fewer than ten flags.
        g([&] { Erste = int16(Anzahl - kRows); });
        if (g.test([&] { return Erste < 0; })) {
            g([&] { Erste = 0; });
        }
    }
    g([&] { Anzeigen(); });
}

void FlagSelection::Ok_Click() {
    Guard g("Ok_Click");
    // Slots count from 1 here but from 0 in DatenSchreiben. The database and the catalogue are
    // written before Fertig is raised, so that its receiver already finds the new flag there.
    g([&] { DatenSchreiben(int16(Nummer - 1), "Flag", Auswahl); });
    g([&] { LanguageCatalogue(Nummer).Flag = Auswahl; });
    g([&] {
        if (Fertig) Fertig(Auswahl, Nummer);
    });
}

void FlagSelection::Esc_Click() {
    Guard g("Esc_Click");
    g([&] {
        // Writes nothing: the receiver gets the flag handed to Start, and the selection is dropped
        // at the next Start with `Wert` true.
        if (Fertig) Fertig(AlteFahne, Nummer);
    });
}

void FlagSelection::Rahmen(const Variant& x1, const Variant& y1, const Variant& x2,
                           std::int16_t y2) {
    LanguageFrame(site.surface(), x1, y1, x2, y2);
}

}  // namespace velkaro
