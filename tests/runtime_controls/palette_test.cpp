// SPDX-License-Identifier: MIT
// The colours the runtime draws, checked once over the palette: every text is readable on
// its background by WCAG 2's 4.5:1, plainly or on the halo the runtime adds where a
// colour the page sets falls short (the text of a key a press does not reach is exempt as
// inactive); every mark of a state stands 3:1 from what it stands on, itself or by the edge
// drawn around it.

#include "runtime/widgets/controls/palette.h"

#include <gtest/gtest.h>

namespace velkaro::runtime::palette {
namespace {

TEST(Palette, EveryTextMeetsFourAndAHalfToOneOnItsBackgroundOrItsHalo) {
    for (const TextPairing& p : textPairings()) {
        SCOPED_TRACE(testing::Message() << "text " << static_cast<int>(p.text) << " on "
                                        << static_cast<int>(p.background));
        const QColor text = colour(p.text);
        const double plain = contrastRatio(text, colour(p.background));
        if (p.exempt) {
            EXPECT_LT(plain, kTextContrast) << "an exempt pairing that passes needs no exemption";
            continue;
        }
        if (plain < kTextContrast) {
            EXPECT_GE(contrastRatio(text, haloFor(text)), kTextContrast);
        }
    }
}

TEST(Palette, TheHaloIsNeededWhereThePagesColoursFallShortAndOnlyThere) {
    // The grey of a locked value on the input's white, the green of a changed one on the
    // panel's grey: the page fixes both, and neither reads plainly.
    EXPECT_NEAR(contrastRatio(colour(Role::PageLocked), colour(Role::InputField)), 3.95, 0.01);
    EXPECT_FALSE(readsPlainly(colour(Role::PageLocked), colour(Role::InputField)));
    EXPECT_EQ(haloFor(colour(Role::PageLocked)), QColor(Qt::black));
    EXPECT_NEAR(contrastRatio(colour(Role::PageChanged), colour(Role::KeyFace)), 2.82, 0.01);
    EXPECT_EQ(haloFor(colour(Role::PageChanged)), QColor(Qt::white));
    EXPECT_TRUE(readsPlainly(colour(Role::PageChanged), colour(Role::InputField)));
    EXPECT_TRUE(readsPlainly(colour(Role::PageText), colour(Role::KeyFace)));
}

TEST(Palette, EveryMarkOfAStateStandsThreeToOneFromWhatItStandsOn) {
    for (const MarkPairing& p : markPairings()) {
        SCOPED_TRACE(testing::Message() << "mark " << static_cast<int>(p.mark) << " on "
                                        << static_cast<int>(p.background));
        const QColor mark = colour(p.mark), edge = colour(p.edge);
        if (contrastRatio(mark, colour(p.background)) >= kMarkContrast) continue;
        ASSERT_NE(p.mark, p.edge) << "a mark that falls short needs an edge";
        EXPECT_GE(contrastRatio(edge, colour(p.background)), kMarkContrast);
        EXPECT_GE(contrastRatio(mark, edge), kMarkContrast);
    }
}

TEST(Palette, NoticesAreInformationNotAnAlarm) {
    const QColor notice = colour(Role::NoticeBack);
    EXPECT_GT(notice.blue(), notice.red());
    EXPECT_LT(notice.red(), 64);
}

TEST(Palette, ContrastRatioFollowsWcag) {
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(192, 192, 192), QColor(192, 192, 192)), 1.0);
    // The refusal red the controls used before: 3.5:1 on the panel's grey, too faint.
    EXPECT_NEAR(contrastRatio(QColor(192, 0, 0), QColor(192, 192, 192)), 3.56, 0.01);
}

}  // namespace
}  // namespace velkaro::runtime::palette
