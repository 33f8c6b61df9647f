// SPDX-License-Identifier: MIT
// Scenarios of what the operator must be able to rely on: a clock set from what was
// entered and nothing else, a page that fails closed without its definitions, and the
// script commands that touch the page and press keys as a finger and a keyboard would.

#include <gtest/gtest.h>

#include <filesystem>

#include "panel_run.h"
#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/controls/palette.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

void removeDefinitions(const fs::path& project) {
    fs::remove(project / "Velkaro/Velkaro.mdb");
}

const Scenario kScenarios[] = {
    // The operator spends 65 seconds on the page and changes only the day: the time of day
    // keeps running on the page, and OK sets the clock to what the page shows.
    {"a date-only change keeps the time running",
     R"(clock 2026-12-22 10:00:00
create
show
tick 1000
click Sollwert(5)
entry 24
entry-close
tick 65000
print Sollwert(5).Value
print Sollwert(9).Value
print Sollwert(10).Value
click Fußzeile.Taste(10)
print clock
tick 1000
print Sollwert(9).Value
print Sollwert(10).Value
)",
     R"(Sollwert(5).Value = 24
Sollwert(9).Value = 1
Sollwert(10).Value = 6
clock = 2026-12-24 10:01:06
Sollwert(9).Value = 1
Sollwert(10).Value = 7
)"},
    {"only the minute entered is taken; the hour and the seconds are the clock's",
     R"(clock 2026-12-22 10:00:00
create
show
tick 1000
click Sollwert(9)
entry 30
entry-close
tick 20000
click Fußzeile.Taste(10)
print clock
)",
     "clock = 2026-12-22 10:30:21\n"},
    {"ESC lets the clock inputs follow the clock again at once",
     R"(clock 2026-12-22 10:00:00
create
show
tick 1000
click Sollwert(8)
entry 7
entry-close
tick 5000
click Fußzeile.Taste(11)
print Sollwert(8).Value
print Sollwert(10).Value
print clock
)",
     R"(Sollwert(8).Value = 10
Sollwert(10).Value = 6
clock = 2026-12-22 10:00:06
)"},
    // Without its definitions the page protects its settings: below the engineer's level
    // every input is locked, and the engineer's keypad keeps the hour within 0 to 23.
    {"without definitions the settings are locked below the engineer's level",
     R"(set Ch-1.intern<.passwort> 3
create
show
notices
print Sollwert(8).Enabled
print FormatDatum.Enabled
print Schalter(12).Freigabe
print Flag.Enabled
)",
     R"(notice = Die Voreinstellungsdefinitionen können nicht gelesen werden: die Einstellungen bleiben gesperrt.
Sollwert(8).Enabled = false
FormatDatum.Enabled = false
Schalter(12).Freigabe = false
Flag.Enabled = false
)",
     0, "", removeDefinitions},
    {"without definitions the engineer's hour keeps its natural range",
     R"(create
show
click Sollwert(8)
print Eingabemaske.Bereich
entry 99
print Eingabemaske.Meldung
entry 23
print Sollwert(8).Value
)",
     R"(Eingabemaske.Bereich = 0 … 23
Eingabemaske.Meldung = Höchstens 23
Sollwert(8).Value = 23
)",
     0, "", removeDefinitions},
    {"touch and key need a page, a point on it and a key Qt knows", "create\nshow\ntouch 5000 10\n",
     "", 2, "script:3: touch 5000 10 lies outside the page of 1024 x 768 pixels"},
    {"an unknown key is an error of its line", "create\nshow\nkey NoSuchKey\n", "", 2,
     "script:3: no key NoSuchKey"},
};

class OperatorFeedbackTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(OperatorFeedbackTest, PrintsWhatThePageShows) {
    expectScenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, OperatorFeedbackTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing

namespace velkaro::testing {
namespace {

// Pixels of the pending colour on a control of the page as the screen shows it.
int pendingPixels(app::PanelHost& host, const std::string& control) {
    QWidget* view = runtime::coreOf(host.driver().find(control))->view();
    const QImage image = view->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count +=
                image.pixelColor(x, y) == runtime::palette::colour(runtime::palette::Role::Pending);
    return count;
}

// A toggled switch is marked until OK or ESC, as a changed value is green; a switch the
// program sets (ESC reading the stored state back) is not.
TEST(PendingMarks, ASwitchToggledByTheOperatorIsMarkedUntilOkOrEsc) {
    PageInProcess page;
    page.host.create();
    page.host.show();
    EXPECT_EQ(pendingPixels(page.host, "Schalter(11)"), 0);
    page.host.driver().click("Schalter(11)");
    EXPECT_GT(pendingPixels(page.host, "Schalter(11)"), 0);
    EXPECT_EQ(pendingPixels(page.host, "Schalter(12)"), 0);
    page.host.driver().clickFooterKey(11);
    EXPECT_EQ(pendingPixels(page.host, "Schalter(11)"), 0);
    page.host.driver().click("Schalter(11)");
    page.host.driver().clickFooterKey(10);
    EXPECT_EQ(pendingPixels(page.host, "Schalter(11)"), 0);
}

// A language picked in the quick choice and not yet applied waves its flag marked, as a
// toggled switch is, until OK or ESC; the other language's flag, shown again with the
// picture it had, is not marked, nor is a pick of the language already set.
TEST(PendingMarks, AFlagWhoseLanguageWasPickedIsMarkedUntilOkOrEsc) {
    const struct {
        const char* flag;   // pressed to open the quick choice; its display is marked
        const char* other;  // the other language's display, never marked
    } cases[] = {{"Flag", "HeaderFlag"}, {"HeaderFlag", "Flag"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        PageInProcess page;
        page.set("Ch-1.intern<.passwort>", Variant(std::int16_t(5)));  // shows the header's
        page.host.create();
        page.host.show();
        runtime::PageDriver& driver = page.host.driver();
        const std::string display = std::string(c.flag) + ".Anzeige";
        const std::string other = std::string(c.other) + ".Anzeige";
        auto pick = [&](int slot) {
            driver.click(c.flag);
            driver.click("Selection.Fahne(" + std::to_string(slot) + ")");
        };
        pick(c.flag == std::string("Flag") ? 1 : 2);  // the language already set
        EXPECT_EQ(pendingPixels(page.host, display), 0);
        pick(3);
        EXPECT_GT(pendingPixels(page.host, display), 0);
        EXPECT_EQ(pendingPixels(page.host, other), 0);
        driver.clickFooterKey(11);
        EXPECT_EQ(pendingPixels(page.host, display), 0);
        pick(3);
        driver.clickFooterKey(10);
        EXPECT_EQ(pendingPixels(page.host, display), 0);
    }
}

}  // namespace
}  // namespace velkaro::testing
