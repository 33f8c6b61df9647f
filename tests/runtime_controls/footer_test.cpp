// SPDX-License-Identifier: MIT
// The footer's keys: pictures, colours and clicks gated by their enabled state.

#include "runtime/widgets/controls/footer.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "controls_fixture.h"

namespace velkaro::testing {
namespace {

class FooterTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        footer = &site().createFooter(at("Fußzeile", 0, 13740, 19200, 1620), false);
        footer->onTasteClick = [this](std::int16_t key) { clicks.push_back(key); };
    }

    host::Footer* footer = nullptr;
    std::vector<std::int16_t> clicks;
};

TEST_F(FooterTest, ClickOnAnOperableKeyRaisesItsNumber) {
    footer->setTasteFreigabe(10, true);
    footer->setTasteFreigabe(11, true);
    EXPECT_TRUE(driver().clickFooterKey(11));
    EXPECT_TRUE(driver().clickFooterKey(10));
    EXPECT_TRUE(driver().clickFooterKey(4));  // not operable (the footer starts locked)
    EXPECT_EQ(clicks, (std::vector<std::int16_t>{11, 10}));

    footer->setTasteFreigabe(10, false);
    driver().clickFooterKey(10);
    footer->setEnabled(false);
    driver().clickFooterKey(11);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_FALSE(driver().clickFooterKey(12));
}

TEST_F(FooterTest, KeysLieInARowAcrossTheFooter) {
    auto& ours = dynamic_cast<runtime::FooterControl&>(*footer);
    EXPECT_EQ(ours.keyRect(1).left(), 0);
    EXPECT_EQ(ours.keyRect(11).right(), 1279);
    for (int key = 1; key < runtime::FooterControl::kKeys; ++key)
        EXPECT_EQ(ours.keyRect(key).right() + 1, ours.keyRect(key + 1).left());
}

TEST_F(FooterTest, ColoursAndPicturesReadBackAsSet) {
    EXPECT_EQ(footer->tasteFarbeAktuell(4), rgb(192, 192, 192));
    footer->setTasteFarbe(4, rgb(0, 255, 0));
    EXPECT_EQ(footer->tasteFarbeAktuell(4), rgb(0, 255, 0));
    EXPECT_EQ(footer->property("TasteFarbe(4)"), Variant(rgb(0, 255, 0)));

    writePicture("Standard/F_Exit_1280.gif", QSize(40, 30), Qt::red);
    footer->setTasteBild(11, "Standard\\F_Exit_1280.gif");
    footer->setTasteFreigabe(11, true);
    footer->setTasteBild(10, "Standard\\OK.wmf");  // missing: no picture and no message
    EXPECT_EQ(footer->tasteBild(10), "Standard\\OK.wmf");
    EXPECT_TRUE(env().takeMessages().empty());
    EXPECT_TRUE(env().takeErrors().empty());

    // The picture of key 11 shows on the key, key 10 shows none.
    const QImage shown = page().grab();
    auto& ours = dynamic_cast<runtime::FooterControl&>(*footer);
    const QPoint footerAt(0, 13740 / 15);
    EXPECT_EQ(shown.pixelColor(footerAt + ours.keyRect(11).center()), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(footerAt + ours.keyRect(10).center()), QColor(192, 192, 192));

    // Locked, the key looks locked: its picture too is dimmed towards the key's grey.
    footer->setTasteFreigabe(11, false);
    const QColor dimmed = page().grab().pixelColor(footerAt + ours.keyRect(11).center());
    EXPECT_NE(dimmed, QColor(Qt::red));
    EXPECT_GT(dimmed.green(), 100);
}

TEST_F(FooterTest, ACaptionUnderAPictureStaysWithinItsKeyOnANarrowFooter) {
    footer->setWidth(12000);  // 800 pixels: keys of 72 pixels
    writePicture("Standard/F_level5_800.gif", QSize(40, 40), Qt::blue);
    footer->setTasteBild(3, "Standard\\F_level5_800.gif");
    footer->setTasteText(3, 1003);
    footer->setTasteFreigabe(3, true);
    ASSERT_EQ(footer->caption(3), "Zugriffsstufe");

    // The caption's ink keeps clear of the key's sides: it is neither cut off there nor
    // runs into the neighbours.
    const QImage shown = page().grab();
    auto& ours = dynamic_cast<runtime::FooterControl&>(*footer);
    const QRect inside = ours.keyRect(3).adjusted(3, 3, -3, -3).translated(0, 13740 / 15);
    int left = inside.right(), right = inside.left(), captionPixels = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (shown.pixelColor(x, y).lightness() < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                ++captionPixels;
            }
    EXPECT_GT(left, inside.left());
    EXPECT_LT(right, inside.right());
    EXPECT_GT(captionPixels, 20);
}

TEST_F(FooterTest, APictureSetAgainIsReadAgainOnlyWhenItsFileChanged) {
    auto& ours = dynamic_cast<runtime::FooterControl&>(*footer);
    const QPoint key10 = QPoint(0, 13740 / 15) + ours.keyRect(10).center();
    footer->setTasteFreigabe(10, true);
    const std::string ok = writePicture("Standard/OK.png", QSize(40, 30), Qt::red);
    writePicture("Standard/empty.png", QSize(40, 30), Qt::white);
    footer->setTasteBild(10, "Standard\\OK.png");
    footer->setTasteBild(10, "Standard\\empty.png");
    // The same name again, its file now of another size and colour: the new picture.
    writePicture("Standard/OK.png", QSize(48, 36), Qt::blue);
    footer->setTasteBild(10, "Standard\\OK.png");
    EXPECT_EQ(page().grab().pixelColor(key10), QColor(Qt::blue));
    // The file gone: no picture.
    footer->setTasteBild(10, "Standard\\empty.png");
    std::filesystem::remove(ok);
    footer->setTasteBild(10, "Standard\\OK.png");
    EXPECT_EQ(page().grab().pixelColor(key10), QColor(192, 192, 192));
}

}  // namespace
}  // namespace velkaro::testing
