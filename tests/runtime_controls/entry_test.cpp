// Entering values: the numeric input's binding, the entry mask, the definition input and the
// switch, operated as the operator does.

#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <optional>
#include <vector>

#include "controls_fixture.h"
#include "runtime/controls/control_core.h"

namespace velkaro::testing {
namespace {

constexpr const char* kHour = "Ch-1.intern_v<.i1_07>";

TEST_F(ControlsTest, NumericInputIsBoundBothWaysToItsVariable) {
    env().variables().write(kHour, std::int16_t(10));
    host::NumericInput& input =
        site().createNumericInput(at("Sollwert", 6450, 8565, 600, 525, 8), kHour);
    std::vector<std::int16_t> presses;
    input.onMouseDown = [&](std::int16_t index) { presses.push_back(index); };
    EXPECT_EQ(input.value(), Variant(std::int16_t(10)));  // read at creation

    env().variables().write(kHour, std::int16_t(11));  // another writer: followed, no event
    EXPECT_EQ(input.property("Value"), Variant(std::int16_t(11)));
    EXPECT_EQ(input.property("Text"), Variant("11"));
    input.setValue(std::int16_t(12));
    EXPECT_EQ(env().variables().read(kHour), Variant(std::int16_t(12)));
    EXPECT_TRUE(presses.empty());

    // A variable that does not exist yet is created by the first value.
    host::NumericInput& minute =
        site().createNumericInput(at("Sollwert", 7275, 8565, 600, 525, 9), "Ch-1.intern_v<.i1_08>");
    EXPECT_TRUE(minute.value().isEmpty());
    minute.setValue(std::int16_t(30));
    EXPECT_EQ(env().variables().read("Ch-1.intern_v<.i1_08>"), Variant(std::int16_t(30)));

    EXPECT_TRUE(page().click("Sollwert(8)"));
    EXPECT_EQ(presses, std::vector<std::int16_t>{8});
    input.setEnabled(false);
    page().click("Sollwert(8)");
    EXPECT_EQ(presses.size(), 1u);
}

class EntryMaskTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        env().variables().write(kHour, std::int16_t(10));
        hour = &site().createNumericInput(at("Sollwert", 6450, 8565, 600, 525, 8), kHour);
        hour->setLowerLimit("0");
        hour->setUpperLimit("23");
        mask = &site().createEntryMask(at("Eingabemaske", 9600, 2235, 4200, 9315));
        mask->onEingabeAenderung = [this] { events.push_back("EingabeAenderung"); };
        mask->onEingabefertig = [this] { events.push_back("Eingabefertig"); };
        mask->setZiel(hour);
        mask->setAktiv(true);
    }

    // Clicks the mask's key with `caption`, as the operator does.
    void press(const QString& caption) {
        for (QPushButton* key : runtime::coreOf(mask)->view()->findChildren<QPushButton*>())
            if (key->text() == caption) return key->click();
        FAIL() << "no key " << caption.toStdString();
    }

    host::NumericInput* hour = nullptr;
    host::EntryMask* mask = nullptr;
    std::vector<std::string> events;
};

TEST_F(EntryMaskTest, AcceptedValueGoesToTheVariableInGreenWithAnEvent) {
    EXPECT_EQ(page().openEntryMask(), mask);
    EXPECT_EQ(mask->property("Ziel"), Variant("Sollwert(8)"));
    EXPECT_TRUE(page().enterValue(*mask, "7"));
    EXPECT_EQ(hour->value(), Variant(std::int16_t(7)));
    EXPECT_EQ(env().variables().read(kHour), Variant(std::int16_t(7)));
    EXPECT_EQ(hour->foreColor(), rgb(0, 128, 0));
    EXPECT_EQ(events, std::vector<std::string>{"EingabeAenderung"});

    page().closeEntryMask(*mask);
    EXPECT_EQ(events.back(), "Eingabefertig");
}

TEST_F(EntryMaskTest, ValueOutsideTheLimitsOrNoNumberIsRefused) {
    for (const char* refused : {"24", "-1", "", "zehn", "7:30"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(page().enterValue(*mask, refused));
    }
    EXPECT_EQ(hour->value(), Variant(std::int16_t(10)));
    EXPECT_EQ(hour->foreColor(), rgb(0, 0, 0));
    EXPECT_TRUE(events.empty());

    // An empty limit does not limit.
    hour->setUpperLimit("");
    EXPECT_TRUE(page().enterValue(*mask, "99"));
    EXPECT_EQ(hour->value(), Variant(std::int16_t(99)));
}

TEST_F(EntryMaskTest, KeypadEditsTheNumberAndOffersEveryStep) {
    hour->setLowerLimit("2000");
    hour->setUpperLimit("2099");
    // "2", "20" and "202" lie below the limit; only the whole year is taken.
    for (const char* key : {"2", "0", "2", "6"}) press(key);
    EXPECT_EQ(hour->value(), Variant(std::int16_t(2026)));
    EXPECT_EQ(events.size(), 1u);
    press(QString::fromUtf8("\u2190"));  // "202": refused, the year stays
    EXPECT_EQ(hour->value(), Variant(std::int16_t(2026)));
    press("5");
    EXPECT_EQ(hour->value(), Variant(std::int16_t(2025)));
    press("OK");
    EXPECT_EQ(events,
              (std::vector<std::string>{"EingabeAenderung", "EingabeAenderung", "Eingabefertig"}));
}

TEST_F(EntryMaskTest, HiddenMaskTakesNothing) {
    mask->setVisible(false);
    EXPECT_FALSE(page().enterValue(*mask, "7"));
    page().closeEntryMask(*mask);
    EXPECT_EQ(hour->value(), Variant(std::int16_t(10)));
    EXPECT_TRUE(events.empty());
    mask->setAktiv(false);
    EXPECT_EQ(page().openEntryMask(), nullptr);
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
    EXPECT_EQ(page().openDefinitionInput(), &editor);

    // Without MitGrenzen only the access level is taken.
    EXPECT_TRUE(page().enterDefinition(editor, 3, 5.0, 20.0));
    EXPECT_EQ(editor.pass(), 3);
    EXPECT_EQ(editor.max(), 23.0);

    editor.setMitGrenzen(true);
    EXPECT_TRUE(page().enterDefinition(editor, 4, 5.0, 20.0));
    EXPECT_EQ(editor.property("Min"), Variant(5.0));
    EXPECT_EQ(editor.property("Max"), Variant(20.0));
    EXPECT_FALSE(page().enterDefinition(editor, 4, std::nullopt, 24.0));
    EXPECT_FALSE(page().enterDefinition(editor, 6, -1.0, std::nullopt));
    EXPECT_EQ(editor.pass(), 4);
    EXPECT_EQ(editor.min(), 5.0);
    EXPECT_EQ(editor.max(), 20.0);

    page().closeDefinitionInput(editor);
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
    editor.setAbsMax(100);
    editor.setMitGrenzen(true);
    editor.setAktiv(true);
    EXPECT_TRUE(page().enterDefinition(editor, 5, 1.0, 2.0));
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
    page().click("Schalter(11)");
    EXPECT_EQ(events, (std::vector<std::string>{"MouseDown 11", "SchalterGedrueckt 11"}));
    EXPECT_TRUE(schalter.zustand());

    events.clear();
    schalter.setFreigabe(false);
    page().click("Schalter(11)");
    EXPECT_EQ(events, std::vector<std::string>{"MouseDown 11"});

    events.clear();
    schalter.setVisible(false);
    page().click("Schalter(11)");
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace velkaro::testing
