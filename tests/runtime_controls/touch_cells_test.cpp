// SPDX-License-Identifier: MIT
// Touch cells on a site: a press beside the inputs reaches the nearest within its reach, a
// small input's cell grows to 44 pixels on its free side, and a locked switch owns no cell.

#include "runtime/widgets/controls/touch_cells.h"

#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "runtime/widgets/controls/user_control_site.h"

namespace velkaro::testing {
namespace {

class TouchCellsTest : public ControlsTest {
  protected:
    // A switch of `width` x `height` pixels at pixel `x`, `y` that counts its presses.
    host::Switch& switchAt(std::int16_t index, int x, int y, int width, int height) {
        host::Switch& made = site().createSwitch(
            at("Schalter", x * 15.0f, y * 15.0f, width * 15.0f, height * 15.0f, index));
        made.onSchalterGedrueckt = [this](std::int16_t i) { pressed_.push_back(i); };
        made.onLockedTouch = [this, index] {
            explained_.push_back(index);
            return true;
        };
        return made;
    }
    // The run of the cell at `at` along its row.
    static std::pair<int, int> rowRun(const runtime::TouchCells& cells, QPoint at) {
        const runtime::TouchCells::Target* target = cells.at(at);
        int left = at.x(), right = at.x();
        while (cells.at({left - 1, at.y()}) == target) --left;
        while (cells.at({right + 1, at.y()}) == target) ++right;
        return {left, right};
    }
    const runtime::TouchCells::Target* cellOf(const runtime::TouchCells& cells,
                                              const std::string& name) {
        for (const auto& target : cells.targets)
            if (target.scriptName == name) return &target;
        return nullptr;
    }

    std::vector<std::int16_t> pressed_;
    std::vector<std::int16_t> explained_;
};

TEST_F(TouchCellsTest, ASmallInputsCellGrowsOnItsFreeSideToTheLeastSize) {
    // Two inputs 10 pixels wide that meet: each keeps its own side and grows on the other.
    switchAt(1, 100, 100, 10, 10);
    switchAt(2, 110, 100, 10, 10);
    const runtime::TouchCells cells = runtime::touchCells(page().root());
    const auto* left = cellOf(cells, "Schalter(1)");
    const auto* right = cellOf(cells, "Schalter(2)");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(rowRun(cells, {105, 105}), std::make_pair(100 - 34, 109));
    EXPECT_EQ(rowRun(cells, {115, 105}), std::make_pair(110, 119 + 34));
    EXPECT_GE(left->cell.height(), runtime::kSmallestCell);
    EXPECT_FALSE(left->shortOfSize);
    EXPECT_FALSE(right->shortOfSize);

    // A press where the cells say is where it goes.
    EXPECT_TRUE(driver().touch(100 - 33, 105));
    EXPECT_TRUE(driver().touch(120 + 33, 105));
    EXPECT_TRUE(driver().touch(120 + 40, 105));  // beyond the reach
    EXPECT_EQ(pressed_, (std::vector<std::int16_t>{1, 2}));
}

TEST_F(TouchCellsTest, ACellHemmedByAControlThatKeepsItsPressesFallsShort) {
    switchAt(1, 100, 100, 10, 10);
    // Keys without a handler keep the presses on either side of it.
    site().createCommandButton(at("Links", 90 * 15.0f, 80 * 15.0f, 5 * 15.0f, 50 * 15.0f));
    site().createCommandButton(at("Rechts", 115 * 15.0f, 80 * 15.0f, 5 * 15.0f, 50 * 15.0f));
    const runtime::TouchCells cells = runtime::touchCells(page().root());
    const auto* hemmed = cellOf(cells, "Schalter(1)");
    ASSERT_NE(hemmed, nullptr);
    EXPECT_EQ(rowRun(cells, {105, 105}), std::make_pair(95, 114));
    EXPECT_TRUE(hemmed->shortOfSize);
}

TEST_F(TouchCellsTest, ALockedSwitchOwnsNoCellAndOnlyAPressOnItExplains) {
    switchAt(1, 100, 100, 40, 40);
    host::Switch& locked = switchAt(2, 150, 100, 40, 40);
    locked.setFreigabe(false);
    const runtime::TouchCells cells = runtime::touchCells(page().root());
    EXPECT_EQ(cellOf(cells, "Schalter(2)"), nullptr);
    // The open switch's cell takes the gap and stops at the locked one.
    const auto* open = cellOf(cells, "Schalter(1)");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(rowRun(cells, {120, 120}).second, 149);

    EXPECT_TRUE(driver().touch(170, 120));  // on the locked switch
    EXPECT_TRUE(driver().touch(195, 120));  // beside it
    EXPECT_TRUE(driver().touch(147, 120));  // in the gap, nearer to it
    EXPECT_EQ(explained_, (std::vector<std::int16_t>{2}));
    EXPECT_EQ(pressed_, (std::vector<std::int16_t>{1}));
}

}  // namespace
}  // namespace velkaro::testing
