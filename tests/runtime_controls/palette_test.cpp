// SPDX-License-Identifier: MIT
// The runtime's own colours, checked once over the palette: every text the controls draw
// is readable on its background by WCAG 2's 4.5:1, except the text of a locked control,
// which WCAG exempts as inactive.

#include "runtime/widgets/controls/palette.h"

#include <gtest/gtest.h>

namespace velkaro::runtime::palette {
namespace {

TEST(Palette, EveryTextMeetsFourAndAHalfToOneOnItsBackground) {
    for (const TextPairing& p : textPairings()) {
        SCOPED_TRACE(static_cast<int>(p.text));
        const double ratio = contrastRatio(colour(p.text), colour(p.background));
        if (p.exempt)
            EXPECT_LT(ratio, 4.5) << "an exempt pairing that passes needs no exemption";
        else
            EXPECT_GE(ratio, 4.5);
    }
}

TEST(Palette, ContrastRatioFollowsWcag) {
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(192, 192, 192), QColor(192, 192, 192)), 1.0);
    // The refusal red the controls used before: 3.5:1 on the panel's grey, too faint.
    EXPECT_NEAR(contrastRatio(QColor(192, 0, 0), QColor(192, 192, 192)), 3.56, 0.01);
}

}  // namespace
}  // namespace velkaro::runtime::palette
