// SPDX-License-Identifier: MIT
// The sites of the component's own controls and the page site: resizing, names, clicks,
// timers and the picture of the page.

#include <vector>

#include "controls_fixture.h"

namespace velkaro::testing {
namespace {

// Checks what a page's controls do when they are resized, looked up, clicked, timed and painted.
// Each test creates its controls through site(), reaches them by path through driver(), and moves
// time only through the virtual clock of env(). Handlers count or record their calls, so a test
// sees how often an event came as well as the final state. Positions and sizes are in units of 15
// to the pixel: 19200 units make the page's 1280 pixels.
TEST_F(ControlsTest, ResizeIsRaisedForEveryRealChangeAlsoFromItsOwnHandler) {
    host::UserControlSite& selection =
        site().createUserControl(at("Selection", 11610, 2400, 3090, 9255), "Selection");
    std::vector<float> heights;
    // The fixed-size rule: whatever size is asked for, the handler sets its own again.
    selection.onResize = [&] {
        heights.push_back(selection.height());
        // Setting a size that is already in force raises nothing, and that alone ends the
        // recursion here. After setHeight(7605) this line changes nothing, the next one raises the
        // handler again with 9255, and that inner call finds both sizes right.
        selection.setWidth(3090);
        selection.setHeight(9255);
    };

    selection.setHeight(9255);  // no change
    EXPECT_TRUE(heights.empty());
    selection.setHeight(7605);
    EXPECT_EQ(heights, (std::vector<float>{7605, 9255}));
    EXPECT_EQ(selection.height(), 9255);

    heights.clear();
    selection.setWidth(4000);
    // The height never changed: one entry comes from the width 4000, the other from the handler
    // setting 3090 again.
    EXPECT_EQ(heights, (std::vector<float>{9255, 9255}));
    EXPECT_EQ(selection.width(), 3090);
}

TEST_F(ControlsTest, FindReachesControlsByTheirScriptNames) {
    host::NumericInput& hour = site().createNumericInput(at("Sollwert", 0, 0, 600, 525, 8), "");
    host::NumericInput& pseudo = site().createNumericInput(at("Pseudo", 0, 0, 360, 330), "");
    host::UserControlSite& selection =
        site().createUserControl(at("Selection", 11610, 2400, 3090, 9255), "Selection");
    host::Key& fahne = selection.createKey(at("Fahne", 165, 1995, 2760, 1740, 2));
    host::PictureBox& box = selection.createPictureBox(at("Box", 0, 0, 100, 100));
    // Lying in a picture box adds no part to the path, so this image is found as Selection.Bild.
    host::Image& bild = selection.createImage(at("Bild", 0, 0, 100, 100, -1, &box));

    struct Case {
        const char* path;
        host::Control* found;
    };
    for (const Case& c :
         {Case{"Sollwert(8)", &hour}, Case{"Pseudo", &pseudo}, Case{"Selection", &selection},
          Case{"Selection.Fahne(2)", &fahne}, Case{"Selection.Bild", &bild}, Case{"", &site()},
          Case{"Sollwert(9)", nullptr}, Case{"Sollwert", nullptr}, Case{"Pseudo(1)", nullptr},
          Case{"Selection.Fahne(x)", nullptr}, Case{"Sollwert(8).Wert", nullptr},
          Case{"Nichts", nullptr}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(driver().find(c.path), c.found);
    }
    EXPECT_FALSE(driver().click("Nichts"));
}

TEST_F(ControlsTest, ClickIsARealTouchThatHiddenOrDisabledControlsDoNotFeel) {
    host::PictureBox& frame =
        site().createVisiWinPictureBox(at("SprachAuswahl", 7230, 2400, 2070, 1695));
    host::UserControlSite& flag =
        site().createUserControl(at("Flag", 465, 300, 1350, 1335, -1, &frame), "Flag");
    int frameClicks = 0, flagClicks = 0;
    frame.onClick = [&] { ++frameClicks; };
    flag.onClick = [&] { ++flagClicks; };

    // The flag covers the middle of the frame, 465 to 1815 of 2070 units across, yet each click
    // counts for the named control alone.
    EXPECT_TRUE(driver().click("Flag"));
    EXPECT_TRUE(driver().click("SprachAuswahl"));
    EXPECT_EQ(flagClicks, 1);
    EXPECT_EQ(frameClicks, 1);

    frame.setVisible(false);  // the container hidden: its children are out of reach
    // The result is still true because the control was found; only the counts checked at the end
    // show that no click arrived.
    EXPECT_TRUE(driver().click("Flag"));
    frame.setVisible(true);
    frame.setEnabled(false);
    EXPECT_TRUE(driver().click("Flag"));
    EXPECT_TRUE(driver().click("SprachAuswahl"));
    EXPECT_EQ(flagClicks, 1);
    EXPECT_EQ(frameClicks, 1);
}

TEST_F(ControlsTest, TimerFiresInTheRunsTimeWhileEnabled) {
    host::Timer& timer = site().createTimer("Timer", 1000, true);
    // An interval of 0 means no ticks, even when the timer is enabled.
    host::Timer& never = site().createTimer("Nie", 0, true);
    int ticks = 0, neverTicks = 0;
    timer.onTimer = [&] { ++ticks; };
    never.onTimer = [&] { ++neverTicks; };

    env().virtualTime()->advance(2500);
    EXPECT_EQ(ticks, 2);
    timer.setEnabled(false);
    timer.setEnabled(true);  // starts the interval anew: due at 3500
    // Had the old interval run on, the tick due at 3000 would fall within this step, which ends at
    // 3499.
    env().virtualTime()->advance(999);
    EXPECT_EQ(ticks, 2);
    env().virtualTime()->advance(1);
    EXPECT_EQ(ticks, 3);
    timer.setEnabled(false);
    env().virtualTime()->advance(5000);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(neverTicks, 0);
}

TEST_F(ControlsTest, GrabShowsThePageAtItsPixelSize) {
    site().setBackColor(rgb(192, 192, 192));
    site().createHeader(at("Header", 0, 0, 19200, 1560));
    site().createField(at("Feld", 120, 5040, 18960, 135, 1));
    const QImage shown = page().grab();
    EXPECT_EQ(shown.size(), QSize(1280, 1024));
    // Row 600 is clear of the header, rows 0 to 103, and of the field, rows 336 to 344.
    EXPECT_EQ(shown.pixelColor(640, 600), QColor(192, 192, 192));
    EXPECT_EQ(shown.pixelColor(640, 336), QColor(255, 255, 255));  // the field's light edge
}

}  // namespace
}  // namespace velkaro::testing
