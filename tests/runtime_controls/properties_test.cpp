// SPDX-License-Identifier: MIT
// The controls' late-bound properties (a golden listing of every kind's names, kinds and
// first values), their lookup and the extender's geometry.

#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "../support/files.h"
#include "base/failure.h"
#include "controls_fixture.h"
#include "runtime/widgets/controls/control_core.h"

namespace velkaro::testing {
namespace {

// Checks the controls through their late-bound property names instead of their typed methods. A
// table of factories creates one control of each listed kind, and the tests run over it to compare
// the registered properties with a golden file and to check the failure for unknown names.
// Failures are compared by number, through a helper that turns a thrown Failure into its number.
// The remaining tests take single controls and check name lookup, agreement between properties and
// methods, and the conversion from twips to pixels.
struct Kind {
    const char* name;
    std::function<host::Control&(host::UserControlSite&)> make;
};

// The timer's interface does not convert to a control by itself, so the object behind it is asked
// at run time. A reference cast throws std::bad_cast if that object is no control, which fails the
// test.
host::Control& asControl(host::Timer& timer) {
    return dynamic_cast<host::Control&>(timer);
}
host::Control& asControl(host::LanguageSelector& selector) {
    return dynamic_cast<host::Control&>(selector);
}

// Sets just the name and a size of 60 by 35 pixels (900 by 525 twips); the rest keeps the
// placement's defaults. These values show up in the golden listing, so changing them means
// updating that file.
host::Placement p(const char* name) {
    host::Placement at;
    at.name = name;
    at.width = 900;
    at.height = 525;
    return at;
}

// The order here is the order of the golden listing. Nothing is created until make is called. The
// lambdas spell out their return type because a deduced one would drop the reference and return by
// value.
std::vector<Kind> kinds() {
    return {
        {"numeric input",
         [](auto& s) -> host::Control& { return s.createNumericInput(p("N"), ""); }},
        {"text index", [](auto& s) -> host::Control& { return s.createTextIndex(p("T"), "x"); }},
        {"language selector",
         [](auto& s) -> host::Control& { return asControl(s.createLanguageSelector("L")); }},
        {"key", [](auto& s) -> host::Control& { return s.createKey(p("K")); }},
        {"VWSPicBox", [](auto& s) -> host::Control& { return s.createVisiWinPictureBox(p("V")); }},
        {"picture box", [](auto& s) -> host::Control& { return s.createPictureBox(p("P")); }},
        {"entry mask", [](auto& s) -> host::Control& { return s.createEntryMask(p("E")); }},
        {"definition input",
         [](auto& s) -> host::Control& { return s.createDefinitionInput(p("D"), true, true); }},
        {"switch", [](auto& s) -> host::Control& { return s.createSwitch(p("S")); }},
        {"footer", [](auto& s) -> host::Control& { return s.createFooter(p("F"), false); }},
        {"header", [](auto& s) -> host::Control& { return s.createHeader(p("H")); }},
        {"field", [](auto& s) -> host::Control& { return s.createField(p("Fe")); }},
        {"image", [](auto& s) -> host::Control& { return s.createImage(p("I")); }},
        {"shape", [](auto& s) -> host::Control& { return s.createShape(p("Sh")); }},
        {"command button", [](auto& s) -> host::Control& { return s.createCommandButton(p("C")); }},
        {"text label", [](auto& s) -> host::Control& { return s.createTextLabel(p("La"), "/"); }},
        {"timer",
         [](auto& s) -> host::Control& { return asControl(s.createTimer("Ti", 0, false)); }},
        {"user control",
         [](auto& s) -> host::Control& { return s.createUserControl(p("U"), "Flag"); }},
    };
}

// Returns 0 when the statement completes, so an expected number also proves that it failed.
// Exceptions of other types pass through and fail the test.
int failureNumber(const std::function<void()>& statement) {
    try {
        statement();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

// Each kind's type name and every property it registers, with its kind and, for a plain
// one, the value a new control holds.
std::string propertyListing(host::Control& control) {
    std::string text = control.typeName() + "\n";
    for (const std::string& line : control.names().listing()) {
        text += "  " + line;
        // The name is the part of the line before the colon.
        const std::string name = line.substr(0, line.find(':'));
        // Names with a parenthesis need an index and cannot be read bare, so they are listed
        // without a value.
        if (name.find('(') == std::string::npos) {
            // The kind is written with its namespace because the struct Kind above hides the other
            // one. Colours go through formatColour, as the plain number would be hard to compare
            // in the golden file.
            const Reading reading = control.names().read(name);
            text += " = " + (reading.kind == velkaro::Kind::Colour
                                 ? formatColour(reading.value.toLong())
                                 : reading.value.toString());
        }
        text += "\n";
    }
    return text;
}

// The golden listing is tests/runtime_controls/golden/properties.txt; with
// VELKARO_UPDATE_GOLDEN set the test writes it instead.
TEST_F(ControlsTest, EveryKindRegistersThePropertiesOfItsGoldenListing) {
    std::string listing;
    for (const Kind& kind : kinds())
        listing += kind.name + std::string(": ") + propertyListing(kind.make(site()));
    // The path starts from the source directory, so the test does not depend on where it is run.
    const std::filesystem::path golden =
        std::filesystem::path(VELKARO_SOURCE_DIR) / "tests/runtime_controls/golden/properties.txt";
    // Setting the variable is enough, even to an empty value. The comparison still follows, so an
    // update run also checks that the file reads back as written.
    if (std::getenv("VELKARO_UPDATE_GOLDEN")) writeFile(golden, listing);
    EXPECT_EQ(listing, readFile(golden));
}

TEST_F(ControlsTest, EveryKindFails438ForNamesItDoesNotRegister) {
    // Reading and writing are tested separately, as a name has to be refused on both paths.
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        host::Control& control = kind.make(site());
        EXPECT_EQ(failureNumber([&] { control.property("NoSuchProperty"); }), 438);
        EXPECT_EQ(failureNumber([&] { control.setProperty("NoSuchProperty", 1); }), 438);
        // An index where the property takes none.
        EXPECT_EQ(failureNumber([&] { control.property("Visible(1)"); }), 438);
    }
}

TEST_F(ControlsTest, NamesIgnoreLetterCaseAndIndexedNamesNeedTheirIndex) {
    host::Footer& footer = site().createFooter(at("Fußzeile", 0, 13740, 19200, 1620), false);
    footer.setProperty("tastebild(3)", std::string("Standard\\F3.gif"));
    EXPECT_EQ(footer.tasteBild(3), "Standard\\F3.gif");
    EXPECT_EQ(footer.property("TASTEBILD(3)"), Variant("Standard\\F3.gif"));
    // A missing index and one that is no number count as an unknown name, 438. A well-formed index
    // beyond the last key, 11, gives 9 instead.
    EXPECT_EQ(failureNumber([&] { footer.property("TasteBild"); }), 438);
    EXPECT_EQ(failureNumber([&] { footer.property("TasteBild(x)"); }), 438);
    EXPECT_EQ(failureNumber([&] { footer.property("TasteBild(12)"); }), 9);
    // The caption can be read but not set, which has its own number, so a caller can tell it from
    // an unknown name.
    EXPECT_EQ(failureNumber([&] { footer.setProperty("Caption(1)", "x"); }), 383);
}

TEST_F(ControlsTest, PropertiesReachTheSameStateAsTheMethods) {
    host::NumericInput& input = site().createNumericInput(at("Sollwert", 0, 0, 600, 525, 8), "");
    // The limits are kept as text, so the integer 0 and the floating-point 23.0 read back as 0 and
    // 23, without decimals.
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
    // A number outside the permitted alignments gives 380, whereas text that cannot become a
    // number gives 13 on the next line.
    EXPECT_EQ(failureNumber([&] { label.setProperty("Alignment", std::int16_t(6)); }), 380);
    EXPECT_EQ(failureNumber([&] { label.setProperty("FontSize", "groß"); }), 13);
}

TEST_F(ControlsTest, GeometryIsKeptInTwipsAndShownInWholePixels) {
    host::PictureBox& box =
        site().createVisiWinPictureBox(at("SprachAuswahl", 7230, 2400, 2070, 1695));
    // The image names the box as its container, so its position counts from the box's corner: 270
    // and 90 twips become 18 and 6 pixels.
    host::Image& image =
        site().createImage(at("SprachAuswahl_Image", 270, 90, 240, 1575, -1, &box));
    QWidget* boxView = runtime::coreOf(&box)->view();
    QWidget* imageView = runtime::coreOf(&image)->view();
    // One pixel is 15 twips: 7230, 2400, 2070 and 1695 give 482, 160, 138 and 113.
    EXPECT_EQ(boxView->geometry(), QRect(482, 160, 138, 113));
    EXPECT_EQ(imageView->parentWidget(), boxView);
    EXPECT_EQ(imageView->geometry(), QRect(18, 6, 16, 105));

    // A scaled length that is no whole pixel reads back exactly as set.
    box.setTop(1676.25f);
    box.setHeight(742.5f);
    EXPECT_EQ(box.top(), 1676.25f);
    EXPECT_EQ(box.property("Height"), Variant(742.5f));
    // The top, 111.75 pixels, rounds to 112. The height of 49 fits rounding the lower edge, 161.25
    // to 161, and subtracting 112; rounding the height of 49.5 by itself would give 50.
    EXPECT_EQ(boxView->geometry(), QRect(482, 112, 138, 49));

    // Visible and Enabled read the control's own setting, whatever its container's.
    box.setVisible(false);
    // Qt reports a child of a hidden or disabled widget as hidden or disabled too, so these
    // answers cannot simply come from the widget's effective state.
    EXPECT_TRUE(image.visible());
    EXPECT_FALSE(box.visible());
    box.setEnabled(false);
    EXPECT_TRUE(image.enabled());
}

}  // namespace
}  // namespace velkaro::testing
