// SPDX-License-Identifier: MIT
// The page's children as its design gives them: kind, index, rectangle (twips at design
// size, relative to the picture box a child lies in), initial visibility, font and text;
// and the component's own controls on their sites.

#include "base/panel_look.h"
#include "panel/velkaro.h"

namespace velkaro {

namespace {

constexpr const char* kArial = "Arial";

struct Rect {
    float left, top, width, height;
};

host::Placement at(const char* name, std::int16_t index, Rect r, bool visible, host::Font font = {},
                   host::Control* container = nullptr) {
    host::Placement p;
    p.name = name;
    p.index = index;
    p.container = container;
    p.left = r.left;
    p.top = r.top;
    p.width = r.width;
    p.height = r.height;
    p.visible = visible;
    p.font = std::move(font);
    return p;
}

host::Placement at(const char* name, Rect r, bool visible, host::Font font = {},
                   host::Control* container = nullptr) {
    return at(name, -1, r, visible, std::move(font), container);
}

const host::Font kTitleFont{kPanelFont, 16};
const host::Font kCaptionFont{kPanelFont, 12};
const host::Font kInputFont{kPanelFont, 14};
const host::Font kSeparatorFont{kArial, 14};

// One of the component's own controls on `site`: it initialises, which sizes it, and
// then takes the extent of its place, as a container sites a control.
template <class Control>
std::unique_ptr<Control> sited(host::UserControlSite& site) {
    auto control = std::make_unique<Control>(site);
    control->UserControl_Initialize();
    site.takePlacedExtent();
    return control;
}

}  // namespace

void Velkaro::compose() {
    site.setBackColor(kNeutralGrey);
    // Created first, so that it lies beneath the header in the page's corner.
    Pseudo = &site.createNumericInput(at("Pseudo", {0, 0, 360, 330}, true, kInputFont), "");

    Header = &site.createHeader(at("Header", {0, 0, 19200, 1560}, true));
    Überschrift = &site.createTextIndex(at("Überschrift", {0, 1560, 19200, 680}, true, kTitleFont),
                                        "@Velkaro.0");
    Überschrift->setAlignment(2);

    auto caption = [&](std::int16_t i, float top, bool visible, const std::string& text,
                       float left = 165) {
        Beschriftung[i] = &site.createTextIndex(
            at("Beschriftung", i, {left, top, 6150, 480}, visible, kCaptionFont), text);
    };
    caption(0, 360, false, "", 0);
    caption(1, 2445, true, "@Velkaro.1");

    SprachAuswahl =
        &site.createVisiWinPictureBox(at("SprachAuswahl", {7230, 2400, 2070, 1695}, false));
    SprachAuswahl_Image =
        &site.createImage(at("SprachAuswahl_Image", {270, 90, 240, 1575}, true, {}, SprachAuswahl));
    FlagSite = &site.createUserControl(at("Flag", {465, 300, 1350, 1335}, true, {}, SprachAuswahl),
                                       "Flag");
    HeaderAuswahl =
        &site.createVisiWinPictureBox(at("HeaderAuswahl", {12150, 2400, 2070, 1695}, false));
    HeaderAuswahl_Image =
        &site.createImage(at("HeaderAuswahl_Image", {270, 90, 240, 1575}, true, {}, HeaderAuswahl));
    HeaderFlagSite = &site.createUserControl(
        at("HeaderFlag", {465, 300, 1350, 1335}, true, {}, HeaderAuswahl), "Flag");
    SprachAuswahlSym = &site.createImage(at("SprachAuswahlSym", {5295, 3375, 1020, 720}, false));
    HeaderAuswahlSym = &site.createImage(at("HeaderAuswahlSym", {10215, 3375, 1020, 720}, false));

    caption(2, 4350, false, "@Velkaro.2");
    Sollwert[2] = &site.createNumericInput(
        at("Sollwert", 2, {7230, 4305, 900, 525}, false, kInputFont), "Ch-1.intern_v<.i1_02>");
    Einheit[2] = &site.createTextIndex(
        at("Einheit", 2, {8250, 4350, 1050, 480}, false, kCaptionFont), "@Velkaro.20");
    Feld[1] = &site.createField(at("Feld", 1, {120, 5040, 18960, 135}, true));
    caption(3, 5700, false, "@Velkaro.3");
    Schalter[0] = &site.createSwitch(at("Schalter", 0, {7935, 0, 1185, 1290}, false));
    Schalter[3] = &site.createSwitch(at("Schalter", 3, {8100, 5340, 1185, 1290}, false));
    Feld[2] = &site.createField(at("Feld", 2, {120, 6840, 18960, 135}, true));
    caption(4, 7140, true, "@Velkaro.4");
    FormatDatum =
        &site.createTextIndex(at("FormatDatum", {6450, 7110, 2850, 525}, true, kCaptionFont), "");
    FormatDatum->setAlignment(2);
    caption(5, 7875, true, "@Velkaro.5");

    // Date and time read as a clock shows them: day, month, hour, minute and second in two
    // digits, the year in four.
    const float dateLeft[] = {6450, 7275, 8100};
    const float dateWidth[] = {600, 600, 1200};
    const int dateDigits[] = {2, 2, 4};
    for (int k = 0; k < 3; ++k) {
        const std::int16_t i = static_cast<std::int16_t>(5 + k);
        Sollwert[i] = &site.createNumericInput(
            at("Sollwert", i, {dateLeft[k], 7830, dateWidth[k], 525}, true, kInputFont),
            "Ch-1.intern_v<.i1_0" + std::to_string(4 + k) + ">");
        Sollwert[i]->setMinimumDigits(dateDigits[k]);
    }
    for (std::int16_t i = 1; i <= 2; ++i) {
        DatumTrenn[i] = &site.createTextLabel(
            at("DatumTrenn", i, {i == 1 ? 7050.0f : 7875.0f, 7905, 225, 465}, true, kSeparatorFont),
            "/");
    }
    caption(8, 8610, true, "@Velkaro.8");
    for (int k = 0; k < 3; ++k) {
        const std::int16_t i = static_cast<std::int16_t>(8 + k);
        Sollwert[i] = &site.createNumericInput(
            at("Sollwert", i, {dateLeft[k], 8565, 600, 525}, true, kInputFont),
            "Ch-1.intern_v<.i1_0" + std::to_string(7 + k) + ">");
        Sollwert[i]->setMinimumDigits(2);
    }
    for (std::int16_t i = 1; i <= 2; ++i) {
        UhrTrenn[i] = &site.createTextLabel(
            at("UhrTrenn", i, {i == 1 ? 7050.0f : 7875.0f, 8640, 225, 465}, true, kSeparatorFont),
            ":");
    }

    Feld[3] = &site.createField(at("Feld", 3, {135, 9225, 18960, 135}, false));
    const float lineTop[] = {9855, 11190, 12525};
    const float switchTop[] = {9495, 10830, 12165};
    for (int k = 0; k < 3; ++k) {
        const std::int16_t i = static_cast<std::int16_t>(11 + k);
        caption(i, lineTop[k], false, "");
        Schalter[i] =
            &site.createSwitch(at("Schalter", i, {8100, switchTop[k], 1185, 1290}, false));
    }

    // The language panels open over the page's rows and separators.
    SelectionSite =
        &site.createUserControl(at("Selection", {11610, 2400, 3090, 9255}, false), "Selection");
    FlagSelectionSite = &site.createUserControl(
        at("FlagSelection", {13800, 2400, 4110, 9765}, false), "FlagSelection");

    Fußzeile = &site.createFooter(at("Fußzeile", {0, 13740, 19200, 1620}, true), false);
    Eingabemaske = &site.createEntryMask(at("Eingabemaske", {9600, 2235, 4200, 9315}, true));
    IniEingabe =
        &site.createDefinitionInput(at("IniEingabe", {9600, 2235, 7530, 4920}, true), true, true);
    VWLanguage = &site.createLanguageSelector("VWLanguage");
    Timer = &site.createTimer("Timer", 1000, true);
}

void Velkaro::createOwnControls() {
    // The component's own controls initialise as they are created, before the page does;
    // then each takes the extent of its place on the page.
    Flag = sited<velkaro::Flag>(*FlagSite);
    HeaderFlag = sited<velkaro::Flag>(*HeaderFlagSite);
    Selection = sited<velkaro::Selection>(*SelectionSite);
    FlagSelection = sited<velkaro::FlagSelection>(*FlagSelectionSite);
}

}  // namespace velkaro
