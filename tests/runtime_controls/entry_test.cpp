// SPDX-License-Identifier: MIT
// Entering values: the numeric input's binding, the entry mask, the definition input and the
// switch, operated as the operator does.

#include <QApplication>
#include <QFocusEvent>
#include <QLayout>
#include <QPushButton>
#include <optional>
#include <vector>

#include "controls_fixture.h"
#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/controls/palette.h"

namespace velkaro::testing {
namespace {

// Drives the input controls through a scripted operator and checks what reaches the shared
// variable, the event callbacks and the displayed text. Controls come from the fixture's site,
// values travel through the environment's variables, and clicks and entries go through the driver
// or straight to the mask's buttons. The mask tests share a fixture that binds a numeric input to
// a variable and opens a mask on it. Limits must be in place before the mask is opened if its sign
// key is to follow them. The last part renders a switch and measures its glyph in pixels.
constexpr const char* kHour = "Ch-1.intern_v<.i1_07>";

TEST_F(ControlsTest, NumericInputIsBoundBothWaysToItsVariable) {
    // The variable is written before the input exists, so that the 10 expected below can only come
    // from reading it at creation.
    env().variables().write(kHour, std::int16_t(10));
    host::NumericInput& input =
        site().createNumericInput(at("Sollwert", 6450, 8565, 600, 525, 8), kHour);
    std::vector<std::int16_t> presses;
    // The callback receives the index from the input's placement, the 8 given above, which lets
    // several inputs of one name be told apart.
    input.onMouseDown = [&](std::int16_t index) { presses.push_back(index); };
    EXPECT_EQ(input.value(), Variant(std::int16_t(10)));  // read at creation

    env().variables().write(kHour, std::int16_t(11));  // another writer: followed, no event
    EXPECT_EQ(input.property("Value"), Variant(std::int16_t(11)));
    EXPECT_EQ(input.property("Text"), Variant("11"));
    // The opposite direction: a value set on the input is written through to the variable, again
    // without a press being reported.
    input.setValue(std::int16_t(12));
    EXPECT_EQ(env().variables().read(kHour), Variant(std::int16_t(12)));
    EXPECT_TRUE(presses.empty());

    // A variable that does not exist yet is created by the first value.
    host::NumericInput& minute =
        site().createNumericInput(at("Sollwert", 7275, 8565, 600, 525, 9), "Ch-1.intern_v<.i1_08>");
    EXPECT_TRUE(minute.value().isEmpty());
    minute.setValue(std::int16_t(30));
    EXPECT_EQ(env().variables().read("Ch-1.intern_v<.i1_08>"), Variant(std::int16_t(30)));

    EXPECT_TRUE(driver().click("Sollwert(8)"));
    EXPECT_EQ(presses, std::vector<std::int16_t>{8});
    input.setEnabled(false);
    // The click's own result is not checked, as only the event matters: a disabled input reports
    // no press, so the count stays at 1.
    driver().click("Sollwert(8)");
    EXPECT_EQ(presses.size(), 1u);
}

TEST_F(ControlsTest, NumericInputShowsWholeNumbersWithItsMinimumDigits) {
    host::NumericInput& input = site().createNumericInput(at("Sollwert", 0, 0, 600, 525, 5), "");
    // The minimum counts digits and not characters: -3 becomes -03, with the sign in front of the
    // padding. Longer numbers are not cut (2026), and a fraction such as 7.5 is left unpadded.
    input.setMinimumDigits(2);
    const struct {
        Variant value;
        const char* shown;
    } cases[] = {
        {std::int16_t(5), "05"},  {std::int16_t(0), "00"},      {std::int16_t(-3), "-03"},
        {std::int16_t(12), "12"}, {std::int32_t(2026), "2026"}, {7.5, "7.5"},
        {Variant(), ""},          {Variant::null(), ""},
    };
    // One input is reused for all cases, so the empty and null values at the end also show that an
    // earlier text is cleared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        input.setValue(c.value);
        EXPECT_EQ(input.property("Text"), Variant(c.shown));
        EXPECT_EQ(input.value(), c.value);  // the value stays the number
    }
    input.setMinimumDigits(4);
    input.setValue(std::int16_t(26));
    EXPECT_EQ(input.property("Text"), Variant("0026"));
}

// Starts each mask test from the same state: variable and input at 10, limits 0 to 23, mask open
// on the input and no events recorded. Tests that need other limits set them on the input and,
// where the sign key matters, close and reopen the mask.
class EntryMaskTest : public ControlsTest {
  protected:
    void SetUp() override {
        // The base fixture goes first, because the environment and the site used below come from
        // it.
        ControlsTest::SetUp();
        env().variables().write(kHour, std::int16_t(10));
        hour = &site().createNumericInput(at("Sollwert", 6450, 8565, 600, 525, 8), kHour);
        hour->setLowerLimit("0");
        hour->setUpperLimit("23");
        mask = &site().createEntryMask(at("Eingabemaske", 9600, 2235, 4200, 9315));
        mask->onEingabeAenderung = [this] { events.push_back("EingabeAenderung"); };
        mask->onEingabefertig = [this] { events.push_back("Eingabefertig"); };
        // The target is set before the mask is activated, since opening takes over the target's
        // value and range: the first test expects 10 as the text and 0 to 23 as the range.
        mask->setZiel(hour);
        mask->setAktiv(true);
    }

    // Clicks the mask's key with `caption`, as the operator does.
    void press(const QString& caption) {
        // Buttons are looked up by caption among all descendants of the mask's view, and the first
        // match is clicked. The click runs its handlers before it returns, so a test can check the
        // result on its next line. A missing caption fails the test, but FAIL only leaves this
        // helper and the calling test carries on.
        for (QPushButton* key : runtime::coreOf(mask)->view()->findChildren<QPushButton*>())
            if (key->text() == caption) return key->click();
        FAIL() << "no key " << caption.toStdString();
    }

    host::NumericInput* hour = nullptr;
    host::EntryMask* mask = nullptr;
    // Callback names in the order they arrive; tests compare the whole list, so an extra event
    // fails them as well as a missing one.
    std::vector<std::string> events;
};

TEST_F(EntryMaskTest, AcceptedValueGoesToTheVariableInGreenWithAnEvent) {
    EXPECT_EQ(driver().openEntryMask(), mask);
    EXPECT_EQ(mask->property("Ziel"), Variant("Sollwert(8)"));
    EXPECT_EQ(mask->property("Text"), Variant("10"));  // the value shown when opened
    EXPECT_EQ(mask->property("Bereich"), Variant("0 \u2026 23"));
    // Entering a value through the driver reports the change but does not close the mask, which is
    // why Eingabefertig is missing until closeEntryMask is called.
    EXPECT_TRUE(driver().enterValue(*mask, "7"));
    EXPECT_EQ(hour->value(), Variant(std::int16_t(7)));
    EXPECT_EQ(env().variables().read(kHour), Variant(std::int16_t(7)));
    EXPECT_EQ(hour->foreColor(), rgb(0, 128, 0));
    EXPECT_EQ(events, std::vector<std::string>{"EingabeAenderung"});

    driver().closeEntryMask(*mask);
    EXPECT_EQ(events.back(), "Eingabefertig");
}

TEST_F(EntryMaskTest, RefusedValueSaysWhyAndReachesNeitherInputNorVariable) {
    // The limits change while the mask is open and still apply to the entries below, so they are
    // read from the input when a value is checked.
    hour->setLowerLimit("10");
    hour->setUpperLimit("50");
    struct Case {
        const char* typed;
        const char* reason;
    };
    // The reasons show the order of the checks: form first, then the 16-bit range, then the
    // input's limits. So 32768 is refused for the range although it also exceeds 50, and the
    // thirty-digit number gets the same reason instead of overflowing.
    const Case cases[] = {
        {"", "Enter a number"},
        {"-", "Not a whole number"},
        {"+5", "Not a whole number"},
        {"2.5", "Not a whole number"},
        {"zehn", "Not a whole number"},
        {"32768", "Outside -32768 \u2026 32767"},
        {"-32769", "Outside -32768 \u2026 32767"},
        {"123456789012345678901234567890", "Outside -32768 \u2026 32767"},
        {"9", "At least 10"},
        {"51", "At most 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_FALSE(driver().enterValue(*mask, c.typed));
        EXPECT_EQ(mask->property("Meldung"), Variant(c.reason));
    }
    // The old value must survive all ten refusals, and the text stays black because green marks an
    // accepted value.
    EXPECT_EQ(hour->value(), Variant(std::int16_t(10)));
    EXPECT_EQ(env().variables().read(kHour), Variant(std::int16_t(10)));
    EXPECT_EQ(hour->foreColor(), rgb(0, 0, 0));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(driver().openEntryMask(), mask);  // a refusal leaves the mask open

    // The reason comes in the current language from the project's texts.
    env().texts().add("Eingabemaske.4", kGerman, "Mindestens %1");
    // The message is put together at the moment of refusal, so the 9 is entered again after the
    // language change. %1 is replaced by the limit that was missed, here 10.
    env().texts().setLanguage(kGerman);
    EXPECT_FALSE(driver().enterValue(*mask, "9"));
    EXPECT_EQ(mask->property("Meldung"), Variant("Mindestens 10"));

    // An empty limit, or one that is no number, does not limit.
    hour->setUpperLimit("");
    hour->setLowerLimit("keine");
    EXPECT_TRUE(driver().enterValue(*mask, "-99"));
    EXPECT_EQ(hour->value(), Variant(std::int16_t(-99)));
    EXPECT_EQ(mask->property("Meldung"), Variant(""));
}

TEST_F(EntryMaskTest, KeypadChecksOnlyOnOkSoThatEveryNumberInTheLimitsCanBeTyped) {
    hour->setLowerLimit("10");
    hour->setUpperLimit("50");
    // Reopening makes the mask take up the new limits. Closing it this way raises no
    // Eingabefertig, as the check for empty events further down relies on.
    mask->setAktiv(false);
    mask->setAktiv(true);
    EXPECT_EQ(mask->property("Vorzeichen"), Variant(false));  // nothing negative allowed
    press("5");  // replaces the 10 shown, and is not checked yet
    EXPECT_EQ(mask->property("Text"), Variant("5"));
    EXPECT_EQ(hour->value(), Variant(std::int16_t(10)));
    press("0");
    press("0");
    // The keys so far made 5, 50 and 500. The 5 lies below the minimum of 10, so a check on each
    // key would have made 50 impossible to type.
    press("OK");  // 500: refused, the mask stays open
    EXPECT_EQ(mask->property("Meldung"), Variant("At most 50"));
    EXPECT_TRUE(events.empty());
    // Removes the last digit, turning 500 into 50, which OK then accepts because the upper limit
    // itself is allowed.
    press(QString::fromUtf8("\u2190"));
    EXPECT_EQ(mask->property("Meldung"), Variant(""));  // any key clears the reason
    press("OK");
    EXPECT_EQ(hour->value(), Variant(std::int16_t(50)));
    // Unlike an entry through the driver, the OK key raises both events, the change before the
    // end.
    EXPECT_EQ(events, (std::vector<std::string>{"EingabeAenderung", "Eingabefertig"}));

    // C clears; ESC closes and takes nothing.
    events.clear();
    press("C");
    press("3");
    press("ESC");
    EXPECT_EQ(hour->value(), Variant(std::int16_t(50)));
    EXPECT_EQ(events, std::vector<std::string>{"Eingabefertig"});
}

TEST_F(EntryMaskTest, SignKeyOnlyWhereTheLowerLimitAllowsANegativeNumber) {
    // Each pair holds a lower limit and whether the sign key is offered. A limit of 0 rules out
    // negative numbers, while no limit at all permits them.
    for (const auto& [lower, offered] : {std::pair{"0", false}, std::pair{"-5", true},
                                         std::pair{"", true}, std::pair{"10", false}}) {
        SCOPED_TRACE(lower);
        hour->setLowerLimit(lower);
        // The sign key is decided when the mask opens, so each limit needs a close and a reopen
        // before it shows.
        mask->setAktiv(false);
        mask->setAktiv(true);
        EXPECT_EQ(mask->property("Vorzeichen"), Variant(offered));
    }
    press(QString::fromUtf8("\u00b1"));
    press("4");
    EXPECT_EQ(mask->property("Text"), Variant("-4"));
}

TEST_F(EntryMaskTest, KeysAreAtLeast48PixelsSquareAt800PixelsWide) {
    // At 15 twips to the pixel the scaled mask is 175 pixels wide and about 388 high.
    const float factor = 800.0f / 1280.0f;
    mask->setWidth(4200 * factor);
    mask->setHeight(9315 * factor);
    QWidget* view = runtime::coreOf(mask)->view();
    // No event loop runs here, so the layout is made to place the keys now; otherwise their sizes
    // could be those from before the resize.
    view->layout()->activate();
    const QList<QPushButton*> keys = view->findChildren<QPushButton*>();
    // The count keeps the loop below from passing without having checked a key.
    EXPECT_EQ(keys.size(), 15);
    for (const QPushButton* key : keys) {
        SCOPED_TRACE(key->text().toStdString());
        EXPECT_GE(key->width(), 48);
        EXPECT_GE(key->height(), 48);
    }
}

TEST_F(EntryMaskTest, HiddenMaskTakesNothing) {
    mask->setVisible(false);
    EXPECT_FALSE(driver().enterValue(*mask, "7"));
    // Closing the hidden mask must stay silent too, as the empty event list shows.
    driver().closeEntryMask(*mask);
    EXPECT_EQ(hour->value(), Variant(std::int16_t(10)));
    EXPECT_TRUE(events.empty());
    mask->setAktiv(false);
    EXPECT_EQ(driver().openEntryMask(), nullptr);
}

TEST_F(ControlsTest, DefinitionInputKeepsLimitsWithinTheAbsoluteRange) {
    host::DefinitionInput& editor =
        site().createDefinitionInput(at("IniEingabe", 9600, 2235, 7530, 4920), true, true);
    std::vector<std::string> events;
    editor.onEingabeFertig = [&] { events.push_back("EingabeFertig"); };
    editor.onLostFocus = [&] { events.push_back("LostFocus"); };
    editor.setAbsMin(0);
    editor.setAbsMax(23);
    editor.setMin(0);
    editor.setMax(23);
    editor.setPass(2);
    editor.setAktiv(true);
    EXPECT_EQ(driver().openDefinitionInput(), &editor);

    // Without MitGrenzen only the access level is taken.
    EXPECT_TRUE(driver().enterDefinition(editor, 3, 5.0, 20.0));
    EXPECT_EQ(editor.pass(), 3);
    EXPECT_EQ(editor.max(), 23.0);

    editor.setMitGrenzen(true);
    EXPECT_TRUE(driver().enterDefinition(editor, 4, 5.0, 20.0));
    EXPECT_EQ(editor.property("Min"), Variant(5.0));
    EXPECT_EQ(editor.property("Max"), Variant(20.0));
    // An empty optional leaves that limit out of the entry, so each of these two calls breaks one
    // bound: 24 is above the absolute maximum of 23, and -1 is below the absolute minimum of 0.
    EXPECT_FALSE(driver().enterDefinition(editor, 4, std::nullopt, 24.0));
    EXPECT_FALSE(driver().enterDefinition(editor, 6, -1.0, std::nullopt));
    // A refused entry is dropped as a whole: the level stays 4 although the second refusal also
    // carried a 6.
    EXPECT_EQ(editor.pass(), 4);
    EXPECT_EQ(editor.min(), 5.0);
    EXPECT_EQ(editor.max(), 20.0);

    driver().closeDefinitionInput(editor);
    // The event is sent directly, so the test does not depend on a window having the real focus.
    // sendEvent does not take ownership, which allows the same object to be sent twice.
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(runtime::coreOf(&editor)->view(), &focusOut);
    EXPECT_EQ(events, (std::vector<std::string>{"EingabeFertig", "LostFocus"}));
    editor.setVisible(false);  // a hidden editor loses the focus quietly
    QApplication::sendEvent(runtime::coreOf(&editor)->view(), &focusOut);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ControlsTest, DefinitionInputOffersOnlyWhatItsDesignSettingsAllow) {
    host::DefinitionInput& editor =
        site().createDefinitionInput(at("IniEingabe", 9600, 2235, 7530, 4920), false, false);
    // With an absolute maximum of 100 the limits 1 and 2 are in range, so the range cannot be why
    // they are not taken.
    editor.setAbsMax(100);
    editor.setMitGrenzen(true);
    editor.setAktiv(true);
    // The call still reports success; the two false arguments at creation keep both level and
    // limits unchanged, even with MitGrenzen set.
    EXPECT_TRUE(driver().enterDefinition(editor, 5, 1.0, 2.0));
    EXPECT_EQ(editor.pass(), 0);
    EXPECT_EQ(editor.min(), 0.0);
}

TEST_F(ControlsTest, SwitchReportsPressesInOrderAndNeverTogglesItself) {
    host::Switch& schalter = site().createSwitch(at("Schalter", 8100, 9495, 1185, 1290, 11));
    std::vector<std::string> events;
    schalter.onMouseDown = [&](std::int16_t i) {
        events.push_back("MouseDown " + std::to_string(i));
    };
    schalter.onSchalterGedrueckt = [&](std::int16_t i) {
        events.push_back("SchalterGedrueckt " + std::to_string(i));
    };

    schalter.setZustand(true);  // the program's setting: no event
    driver().click("Schalter(11)");
    EXPECT_EQ(events, (std::vector<std::string>{"MouseDown 11", "SchalterGedrueckt 11"}));
    // The click leaves the state as it was, so changing it is up to the program's handler.
    EXPECT_TRUE(schalter.zustand());

    events.clear();
    // Without Freigabe the press is still reported as MouseDown, but SchalterGedrueckt is held
    // back.
    schalter.setFreigabe(false);
    driver().click("Schalter(11)");
    EXPECT_EQ(events, std::vector<std::string>{"MouseDown 11"});

    events.clear();
    schalter.setVisible(false);
    driver().click("Schalter(11)");
    EXPECT_TRUE(events.empty());
}

// The height in pixels of the rows of `image`, from row `from` down, that hold `ink`.
int inkHeight(const QImage& image, int from, QColor ink) {
    // The start values let the first matching pixel set both ends. If nothing matches, the result
    // is minus the image's height, which fails the caller's comparison with the previous size.
    int top = image.height(), bottom = -1;
    for (int y = from; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == ink) {
                // Only the outermost rows count, so gaps inside the glyph do not shorten it. The
                // colour must match exactly, which leaves out blended edge pixels.
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom - top + 1;
}

// The switch's "0" (light on the dark lower half of its rocker) grows with the switch, at
// the page's three screen widths.
TEST_F(ControlsTest, SwitchStateReadsAlikeAtEveryWidth) {
    int previous = 0;
    for (float factor : {0.625f, 0.8f, 1.0f}) {
        SCOPED_TRACE(factor);
        // The factors give the indices 6, 8 and 10, so the three switches on the site do not share
        // one.
        host::Switch& schalter = site().createSwitch(
            at("Schalter", 0, 0, 1185 * factor, 1290 * factor, std::int16_t(factor * 10)));
        const QImage image = runtime::coreOf(&schalter)->view()->grab().toImage();
        // The search starts at half height, so ink of the same colour in the upper half cannot
        // stretch the result.
        const int glyph = inkHeight(image, image.height() / 2,
                                    runtime::palette::colour(runtime::palette::Role::UnlitGlyph));
        EXPECT_GT(glyph, previous);
        // At full width the image is 86 pixels high, so a glyph of 12 to 15 rows passes.
        EXPECT_NEAR(double(glyph) / image.height(), 0.155, 0.02);
        previous = glyph;
    }
}

}  // namespace
}  // namespace velkaro::testing
