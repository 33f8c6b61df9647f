// The controls' late-bound properties, their type names and the extender's geometry.

#include <QWidget>
#include <functional>
#include <vector>

#include "base/failure.h"
#include "controls_fixture.h"
#include "runtime/controls/control_core.h"

namespace velkaro::testing {
namespace {

struct Kind {
    const char* name;
    std::function<host::Control&(host::UserControlSite&)> make;
    const char* typeName;
    std::vector<const char*> properties;  // beyond the extender and the colours
};

host::Control& asControl(host::Timer& timer) {
    return dynamic_cast<host::Control&>(timer);
}
host::Control& asControl(host::LanguageSelector& selector) {
    return dynamic_cast<host::Control&>(selector);
}

host::Placement p(const char* name) {
    host::Placement at;
    at.name = name;
    at.width = 900;
    at.height = 525;
    return at;
}

std::vector<Kind> kinds() {
    return {
        {"numeric input",
         [](auto& s) -> host::Control& { return s.createNumericInput(p("N"), ""); },
         "VWSVarIn",
         {"Value", "Min", "Max", "Text", "FontSize", "FontName"}},
        {"text index",
         [](auto& s) -> host::Control& { return s.createTextIndex(p("T"), "x"); },
         "VWSIndex",
         {"Text", "Alignment", "FontClass", "FontSize", "FontName"}},
        {"language selector",
         [](auto& s) -> host::Control& { return asControl(s.createLanguageSelector("L")); },
         "VWSLangSelect",
         {"Language"}},
        {"key",
         [](auto& s) -> host::Control& { return s.createKey(p("K")); },
         "VWSKey",
         {"Text", "Caption", "Picture", "FontSize", "FontName"}},
        {"VWSPicBox",
         [](auto& s) -> host::Control& { return s.createVisiWinPictureBox(p("V")); },
         "VWSPicBox",
         {"Picture", "AutoSize"}},
        {"picture box",
         [](auto& s) -> host::Control& { return s.createPictureBox(p("P")); },
         "PictureBox",
         {"Picture", "AutoSize"}},
        {"entry mask",
         [](auto& s) -> host::Control& { return s.createEntryMask(p("E")); },
         "MorvekEingabemaske",
         {"Aktiv", "Ziel", "Text"}},
        {"definition input",
         [](auto& s) -> host::Control& { return s.createDefinitionInput(p("D"), true, true); },
         "MorvekIniEingabe",
         {"Aktiv", "Ziel", "MitGrenzen", "AbsMin", "AbsMax", "Min", "Max", "Pass", "Parameter1",
          "Parameter2"}},
        {"switch",
         [](auto& s) -> host::Control& { return s.createSwitch(p("S")); },
         "MorvekSchalter",
         {"Zustand", "Freigabe"}},
        {"footer",
         [](auto& s) -> host::Control& { return s.createFooter(p("F"), false); },
         "MorvekFußzeile",
         {"TasteBild(1)", "TasteText(11)", "TasteFreigabe(2)", "TasteFarbe(3)",
          "TasteFarbeAktuell(3)", "Caption(4)", "MitHilfe"}},
        {"header",
         [](auto& s) -> host::Control& { return s.createHeader(p("H")); },
         "MorvekHeader",
         {"Sprachen(1031)", "Text"}},
        {"field",
         [](auto& s) -> host::Control& { return s.createField(p("Fe")); },
         "MorvekFeld",
         {}},
        {"image",
         [](auto& s) -> host::Control& { return s.createImage(p("I")); },
         "Image",
         {"Picture", "Stretch"}},
        {"shape",
         [](auto& s) -> host::Control& { return s.createShape(p("Sh")); },
         "Shape",
         {"BorderColor", "BackStyle"}},
        {"command button",
         [](auto& s) -> host::Control& { return s.createCommandButton(p("C")); },
         "CommandButton",
         {"Text", "Caption", "Picture", "FontSize", "FontName"}},
        {"text label",
         [](auto& s) -> host::Control& { return s.createTextLabel(p("La"), "/"); },
         "Label",
         {"Text", "Caption", "FontSize", "FontName"}},
        {"timer",
         [](auto& s) -> host::Control& { return asControl(s.createTimer("Ti", 0, false)); },
         "Timer",
         {"Interval"}},
        {"user control",
         [](auto& s) -> host::Control& { return s.createUserControl(p("U"), "Flag"); },
         "Flag",
         {"Picture"}},
    };
}

int failureNumber(const std::function<void()>& statement) {
    try {
        statement();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

TEST_F(ControlsTest, EveryKindAnswersItsPropertiesByNameAndFails438ForOthers) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        host::Control& control = kind.make(site());
        EXPECT_EQ(control.typeName(), kind.typeName);
        std::vector<const char*> names = {"Visible", "Enabled", "Left",      "Top",
                                          "Width",   "Height",  "ForeColor", "BackColor"};
        names.insert(names.end(), kind.properties.begin(), kind.properties.end());
        for (const char* name : names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(failureNumber([&] { control.property(name); }), 0);
        }
        EXPECT_EQ(failureNumber([&] { control.property("NoSuchProperty"); }), 438);
        EXPECT_EQ(failureNumber([&] { control.setProperty("NoSuchProperty", 1); }), 438);
        // An index where the property takes none, and none where it takes one.
        EXPECT_EQ(failureNumber([&] { control.property("Visible(1)"); }), 438);
    }
}

TEST_F(ControlsTest, NamesIgnoreLetterCaseAndIndexedNamesNeedTheirIndex) {
    host::Footer& footer = site().createFooter(at("Fußzeile", 0, 13740, 19200, 1620), false);
    footer.setProperty("tastebild(3)", std::string("Standard\\F3.gif"));
    EXPECT_EQ(footer.tasteBild(3), "Standard\\F3.gif");
    EXPECT_EQ(footer.property("TASTEBILD(3)"), Variant("Standard\\F3.gif"));
    EXPECT_EQ(failureNumber([&] { footer.property("TasteBild"); }), 438);
    EXPECT_EQ(failureNumber([&] { footer.property("TasteBild(x)"); }), 438);
    EXPECT_EQ(failureNumber([&] { footer.property("TasteBild(12)"); }), 9);
    EXPECT_EQ(failureNumber([&] { footer.setProperty("Caption(1)", "x"); }), 383);
}

TEST_F(ControlsTest, PropertiesReachTheSameStateAsTheMethods) {
    host::NumericInput& input = site().createNumericInput(at("Sollwert", 0, 0, 600, 525, 8), "");
    input.setProperty("Min", 0);
    input.setProperty("Max", 23.0);
    EXPECT_EQ(input.lowerLimit(), "0");
    EXPECT_EQ(input.upperLimit(), "23");
    input.setProperty("Enabled", false);
    EXPECT_FALSE(input.enabled());
    input.setProperty("ForeColor", rgb(0, 128, 0));
    EXPECT_EQ(input.foreColor(), rgb(0, 128, 0));

    host::TextIndex& label = site().createTextIndex(at("Beschriftung", 0, 0, 6150, 480, 1), "x");
    label.setProperty("Alignment", std::int16_t(2));
    EXPECT_EQ(label.alignment(), 2);
    EXPECT_EQ(failureNumber([&] { label.setProperty("Alignment", std::int16_t(6)); }), 380);
    EXPECT_EQ(failureNumber([&] { label.setProperty("FontSize", "groß"); }), 13);
}

TEST_F(ControlsTest, GeometryIsKeptInTwipsAndShownInWholePixels) {
    host::PictureBox& box =
        site().createVisiWinPictureBox(at("SprachAuswahl", 7230, 2400, 2070, 1695));
    host::Image& image =
        site().createImage(at("SprachAuswahl_Image", 270, 90, 240, 1575, -1, &box));
    QWidget* boxView = runtime::coreOf(&box)->view();
    QWidget* imageView = runtime::coreOf(&image)->view();
    EXPECT_EQ(boxView->geometry(), QRect(482, 160, 138, 113));
    EXPECT_EQ(imageView->parentWidget(), boxView);
    EXPECT_EQ(imageView->geometry(), QRect(18, 6, 16, 105));

    // A scaled length that is no whole pixel reads back exactly as set.
    box.setTop(1676.25f);
    box.setHeight(742.5f);
    EXPECT_EQ(box.top(), 1676.25f);
    EXPECT_EQ(box.property("Height"), Variant(742.5f));
    EXPECT_EQ(boxView->geometry(), QRect(482, 112, 138, 49));

    // Visible and Enabled read the control's own setting, whatever its container's.
    box.setVisible(false);
    EXPECT_TRUE(image.visible());
    EXPECT_FALSE(box.visible());
    box.setEnabled(false);
    EXPECT_TRUE(image.enabled());
}

}  // namespace
}  // namespace velkaro::testing
