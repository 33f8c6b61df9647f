// SPDX-License-Identifier: MIT
// The page worked from a keyboard alone: Tab walks the stops as they are drawn, one stop
// per input, the date in its format's order; a dialog keeps Tab to itself; after a dialog,
// OK or ESC the focus is back on the input used last; the frame stands around the whole
// stop and never over a pending mark.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "panel_run.h"
#include "runtime/widgets/controls/palette.h"

namespace velkaro::testing {
namespace {

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page_.set("parameter<.aufloesung>", Variant(std::int16_t{1024}));
        page_.set("Ch-1.intern<.passwort>", Variant(std::int16_t{5}));
        page_.host.create();
        page_.host.show();
        page_.host.page().Timer_Timer();  // the clock's date and time on the page
    }

    runtime::PageDriver& driver() { return page_.host.driver(); }
    QWidget& view() { return page_.host.site().widget(); }

    // The script name of the control that has the focus after `key`.
    std::string after(const std::string& key) {
        driver().pressKey(key);
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName().toStdString() : std::string();
    }
    // The names the focus takes on `count` presses of `key`.
    std::vector<std::string> walk(const std::string& key, int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(after(key));
        return names;
    }
    // Tabs until `name` has the focus; false when it never gets it.
    bool tabTo(const std::string& name) {
        for (int i = 0; i < 30; ++i)
            if (after("Tab") == name) return true;
        return false;
    }
    const QWidget& frame() { return *view().findChild<QWidget*>("FocusFrame"); }
    QRect rectOf(const std::string& name) {
        const QWidget* widget = view().findChild<QWidget*>(QString::fromStdString(name));
        return QRect(widget->mapTo(&view(), QPoint(0, 0)), widget->size());
    }

    PageInProcess page_;
};

TEST_F(KeyboardTest, TabWalksTheStopsAsTheyAreDrawnOnePerInput) {
    // The display and the header language side by side, the date format, the date in the
    // demo's format MM-DD-YYYY, the time, the switches, the footer; then round again.
    const std::vector<std::string> drawn = {
        "SprachAuswahl", "HeaderAuswahl", "FormatDatum", "Sollwert(6)",  "Sollwert(5)",
        "Sollwert(7)",   "Sollwert(8)",   "Sollwert(9)", "Sollwert(10)", "Schalter(11)",
        "Schalter(12)",  "Schalter(13)",  "Fußzeile",    "SprachAuswahl"};
    EXPECT_EQ(walk("Tab", 14), drawn);
    EXPECT_EQ(walk("Backtab", 2), (std::vector<std::string>{"Fußzeile", "Schalter(13)"}));

    // One stop per flag, framed whole: its frame, its pole and the waving flag.
    ASSERT_TRUE(tabTo("SprachAuswahl"));
    ASSERT_TRUE(frame().isVisible());
    for (const char* part : {"SprachAuswahl", "SprachAuswahl_Image", "Flag"})
        EXPECT_TRUE(frame().geometry().contains(rectOf(part) & rectOf("SprachAuswahl"))) << part;

    // Another date format puts the date's stops in its order.
    ASSERT_TRUE(tabTo("FormatDatum"));
    driver().pressKey("Return");
    ASSERT_EQ(page_.host.page().DatumFormat, 1);  // DD.MM.YYYY
    EXPECT_EQ(walk("Tab", 3),
              (std::vector<std::string>{"Sollwert(5)", "Sollwert(6)", "Sollwert(7)"}));
}

TEST_F(KeyboardTest, TheQuickChoiceAndTheFlagListKeepTabAndTheFocusComesBack) {
    ASSERT_EQ(after("Tab"), "SprachAuswahl");
    driver().pressKey("Return");
    ASSERT_TRUE(driver().find("Selection")->visible());
    // The quick choice takes the focus and keeps it: its four flags and its engineering key.
    const std::string first = QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(first, "Selection.Fahne(1)");
    EXPECT_EQ(walk("Tab", 5), (std::vector<std::string>{
                                  "Selection.Fahne(2)", "Selection.Fahne(3)", "Selection.Fahne(4)",
                                  "Selection.EngineeringTaste", "Selection.Fahne(1)"}));
    // The flag list over it keeps Tab in turn, one stop per row.
    driver().pressKey("Backtab");
    driver().pressKey("Return");  // the engineering key
    driver().pressKey("Tab");
    driver().pressKey("Return");  // the first flag: its flag is to be replaced
    ASSERT_TRUE(driver().find("FlagSelection")->visible());
    const std::vector<std::string> list = walk("Tab", 12);
    EXPECT_EQ(list.front(), "FlagSelection.Down");
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(list[static_cast<std::size_t>(row)],
                  "FlagSelection.FahneText(" + std::to_string(row) + ")");
    for (const std::string& stop : list) EXPECT_TRUE(stop.starts_with("FlagSelection.")) << stop;

    // Escape leaves the flag list, back on the flag that opened it, then the quick choice,
    // back on the page's flag.
    EXPECT_EQ(after("Escape"), "Selection.Fahne(1)");
    EXPECT_FALSE(driver().find("FlagSelection")->visible());
    EXPECT_EQ(after("Escape"), "SprachAuswahl");
    EXPECT_FALSE(driver().find("Selection")->visible());
    EXPECT_TRUE(frame().isVisible());
}

TEST_F(KeyboardTest, AfterTheKeypadAndOkTheFocusIsBackOnTheInputUsedLast) {
    ASSERT_TRUE(tabTo("Sollwert(8)"));
    driver().pressKey("Return");
    ASSERT_NE(driver().openEntryMask(), nullptr);
    EXPECT_EQ(after("Tab"), "Eingabemaske");  // the keypad keeps the keyboard
    driver().pressKey("7");
    EXPECT_EQ(after("Return"), "Sollwert(8)");
    EXPECT_TRUE(frame().isVisible());

    // To OK on the footer and back.
    ASSERT_TRUE(tabTo("Fußzeile"));
    driver().pressKey("Right");  // the footer chose OK first; Right finds ESC
    driver().pressKey("Left");
    EXPECT_TRUE(page_.environment.operatorInterface().changesPending());
    EXPECT_EQ(after("Return"), "Sollwert(8)");
    EXPECT_FALSE(page_.environment.operatorInterface().changesPending());
}

TEST_F(KeyboardTest, ATouchHidesTheFrameAndTheFrameNeverCoversAPendingMark) {
    const QColor pending = runtime::palette::colour(runtime::palette::Role::Pending);
    const auto pendingPixels = [&] {
        const QImage shown = view().grab().toImage();
        const QRect r = rectOf("Schalter(12)");
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) count += shown.pixelColor(x, y) == pending;
        return count;
    };
    driver().click("Schalter(12)");
    const int marked = pendingPixels();
    ASSERT_GT(marked, 0);
    EXPECT_FALSE(frame().isVisible());
    ASSERT_TRUE(tabTo("Schalter(12)"));
    ASSERT_TRUE(frame().isVisible());
    // The frame stands just outside the switch.
    EXPECT_TRUE(frame().geometry().adjusted(3, 3, -3, -3).contains(rectOf("Schalter(12)")));
    EXPECT_EQ(pendingPixels(), marked);

    driver().click("Schalter(13)");
    EXPECT_FALSE(frame().isVisible());
    // Tab goes on from the switch touched.
    EXPECT_EQ(after("Tab"), "Fußzeile");
}

}  // namespace
}  // namespace velkaro::testing
