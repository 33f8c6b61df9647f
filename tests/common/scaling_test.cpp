// SPDX-License-Identifier: MIT
// Screen scaling and control layout, on the runtime's real controls.

#include "common/scaling.h"

#include <gtest/gtest.h>

#include "../support/runtime_fixture.h"
#include "runtime/widgets/page_site.h"

namespace velkaro {
namespace {

// Runs the scaling functions against a real environment and real controls. HoleAufloesung turns
// the screen width held in the variables into the factors in Skalierung(), and PosObjekt applies
// those factors to a control. The factors outlive a call, so a test sets its width before it
// places anything, and some tests rely on what an earlier call left behind.
class ScalingTest : public testing::RuntimeFixture {
  protected:
    // The variables are written first because HoleAufloesung takes the screen width from them; its
    // argument 1280 is the design width.
    void atWidth(const Variant& width, bool arabic = false) {
        env().variables().write("parameter<.aufloesung>", width);
        env().variables().write("Ch-1.param_client<.arabisch>", arabic);
        HoleAufloesung(1280);
    }

    host::Placement placement(float left, float top, float width, float height, float font) {
        host::Placement p;
        p.name = "Probe";
        p.left = left;
        p.top = top;
        p.width = width;
        p.height = height;
        p.font = {"Lucida Sans Unicode", font};
        return p;
    }

    // The page is built on first use, so tests that check only the factors create none.
    runtime::PageSite& page() {
        if (!page_) page_ = std::make_unique<runtime::PageSite>(env().controlContext(), "Velkaro");
        return *page_;
    }

    // The page was built from the environment's control context, so it goes before the base class
    // tears down. Left to the member's destructor, it would be destroyed only afterwards.
    void TearDown() override {
        page_.reset();
        RuntimeFixture::TearDown();
    }

  private:
    std::unique_ptr<runtime::PageSite> page_;
};

// FaktorX is the width over 1280, so 800 gives 0.625. FaktorY matches a screen height over 1024:
// 768 gives 0.75 and 600 gives 0.5859375. Widths above 1280 or below 800 fall back to the design
// width with both factors 1.
TEST_F(ScalingTest, TheScreenWidthGivesTheFactors) {
    struct Case {
        const char* name;
        Variant width;
        int aufloesung;
        float faktorX, faktorY;
    } cases[] = {
        {"1024", static_cast<std::int16_t>(1024), 1024, 0.8f, 0.75f},
        {"800", static_cast<std::int16_t>(800), 800, 0.625f, 0.5859375f},
        {"1280", static_cast<std::int16_t>(1280), 1280, 1.0f, 1.0f},
        {"wider than the design", static_cast<std::int16_t>(1600), 1280, 1.0f, 1.0f},
        {"narrower than 800", static_cast<std::int16_t>(640), 1280, 1.0f, 1.0f},
        {"as text", "1024", 1024, 0.8f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atWidth(c.width);
        EXPECT_EQ(Skalierung().Aufloesung, c.aufloesung);
        EXPECT_EQ(Skalierung().AufloesungText, std::to_string(c.aufloesung));
        EXPECT_EQ(Skalierung().FaktorX, c.faktorX);
        EXPECT_EQ(Skalierung().FaktorY, c.faktorY);
        EXPECT_EQ(Skalierung().TwipsProPixelX, 15.0f);
    }
    EXPECT_TRUE(env().takeErrors().empty());
}

TEST_F(ScalingTest, AnUnsupportedWidthKeepsTheVerticalFactor) {
    atWidth(static_cast<std::int16_t>(1024));
    atWidth(static_cast<std::int16_t>(1152));
    EXPECT_FLOAT_EQ(Skalierung().FaktorX, 0.9f);
    EXPECT_EQ(Skalierung().FaktorY, 0.75f);
}

TEST_F(ScalingTest, AnUnreadableWidthIsReportedAndGivesTheDesignWidth) {
    env().variables().write("parameter<.aufloesung>", Variant::null());
    env().variables().write("Ch-1.param_client<.arabisch>", false);
    // The state is reset so that the 1280 checked below comes from this call and not from an
    // earlier one.
    Skalierung() = ScaleState{};
    HoleAufloesung(1280);
    EXPECT_EQ(Skalierung().Aufloesung, 1280);
    const auto errors = env().takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 94);
    EXPECT_EQ(errors[0].report, "###U:### ###B:false### ###F:0###HoleAufloesung");
}

// The horizontal factor is set before the failure, 800 / 1000 = 0.8, while the vertical one keeps
// its value from the 800 call.
TEST_F(ScalingTest, ADesignWidthWithoutAScreenHeightDividesByZero) {
    atWidth(static_cast<std::int16_t>(800));
    // Errors of the setup are dropped so that the count below covers only the next call.
    env().takeErrors();
    HoleAufloesung(1000);
    const auto errors = env().takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 11);
    EXPECT_EQ(Skalierung().FaktorX, 0.8f);
    EXPECT_EQ(Skalierung().FaktorY, 0.5859375f);
}

TEST_F(ScalingTest, ZeroParametersScaleTheDesignAndSnapToPixels) {
    atWidth(static_cast<std::int16_t>(1024));
    host::NumericInput& input =
        page().site().createNumericInput(placement(1000, 600, 900, 3000, 12), "");
    // The numbers after the control begin with height, left and top; zero means the control's own
    // value is scaled. Left is 1000 x 0.8 = 800, cut to 53 whole pixels of 15 twips, which is 795.
    // Height 2250, top 450 and width 720 are already multiples of 15.
    PosObjekt(input, 0, 0, 0, 0, true, 10, 1280, 15, 15, false);
    EXPECT_EQ(input.height(), 2250);
    EXPECT_EQ(input.left(), 795);
    EXPECT_EQ(input.top(), 450);
    EXPECT_EQ(input.width(), 720);
    EXPECT_EQ(input.property("FontSize").toInteger(), 10);  // 12 x 0.75 = 9, raised to 10

    // Given values are taken without scaling: the height stays 1215 and the top stays 500,
    // although 500 is no multiple of 15.
    PosObjekt(input, 1620 * 0.75f, 0, 500, 0, false, 8, 1280, 15, 15, false);
    EXPECT_EQ(input.height(), 1215);
    EXPECT_EQ(input.top(), 500);
}

// With both factors 1, a zero leaves the control's value alone and a given left of 70 is not
// snapped to a pixel. The font keeps its 12 although font scaling is asked for.
TEST_F(ScalingTest, AtTheDesignWidthOnlyGivenValuesApply) {
    atWidth(static_cast<std::int16_t>(1280));
    host::NumericInput& input =
        page().site().createNumericInput(placement(1000, 600, 900, 3000, 12), "");
    PosObjekt(input, 0, 70, 0, 0, true, 8, 1280, 15, 15, false);
    EXPECT_EQ(input.height(), 3000);
    EXPECT_EQ(input.left(), 70);
    EXPECT_EQ(input.property("FontSize").toInteger(), 12);
}

// Fonts follow the vertical factor: 18 at 800 gives 10, where the horizontal 0.625 would give 11.
// Scaled sizes are cut, and 10 x 0.5859375, about 5.9, is raised to the floor of 8. At the design
// width halves round to even instead.
TEST_F(ScalingTest, FontsScaleWithAFloor) {
    struct Case {
        const char* name;
        std::int16_t width;
        float font;
        int expected;
    } cases[] = {
        {"12 at 1024", 1024, 12, 9},
        {"13 at 1024 (9.75) is cut, not rounded", 1024, 13, 9},
        {"18 at 800 (10.5) is cut, not rounded", 800, 18, 10},
        {"10 at 800 is raised to the floor", 800, 10, 8},
        {"9.5 at 1280 rounds to even", 1280, 9.5f, 10},
        {"8.5 at 1280 rounds to even", 1280, 8.5f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atWidth(c.width);
        // Each case needs a new key, because PosObjekt overwrites the font size it scales from.
        host::Key& key = page().site().createKey(placement(0, 0, 100, 100, c.font));
        PosObjekt(key, 0, 0, 0, 0, true, 8, 1280, 15, 15, false);
        EXPECT_EQ(key.property("FontSize").toInteger(), c.expected);
    }
}

// Mirroring adds 3 to an alignment of 0 to 2, so 0 becomes 3 and 2 becomes 5; 4 is mirrored
// already and must not be shifted again. The font class carries the scaled size, 12 x 0.75 = 9,
// whether or not the text is Arabic.
TEST_F(ScalingTest, ATextIndexGetsAFontClassAndMirroredAlignmentForArabic) {
    struct Case {
        const char* name;
        bool arabic, ohneSpiegelung;
        int alignment, expected;
    } cases[] = {
        {"left mirrored", true, false, 0, 3},          {"centre mirrored", true, false, 2, 5},
        {"already mirrored stays", true, false, 4, 4}, {"not Arabic", false, false, 0, 0},
        {"without mirroring", true, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atWidth(static_cast<std::int16_t>(1024), c.arabic);
        host::TextIndex& label = page().site().createTextIndex(placement(0, 0, 100, 100, 12), "x");
        label.setAlignment(c.alignment);
        PosObjekt(label, 0, 0, 0, 0, true, 8, 1280, 15, 15, c.ohneSpiegelung);
        EXPECT_EQ(label.fontClass(), "LSU9");
        EXPECT_EQ(label.alignment(), c.expected);
    }
}

// A font size of 0 makes a field without a font. The failing font step must not cost the control
// its place: the height is still 3000 x 0.75 = 2250.
TEST_F(ScalingTest, AControlWithoutAFontIsReportedAndStillPlaced) {
    atWidth(static_cast<std::int16_t>(1024));
    host::Field& field = page().site().createField(placement(1000, 600, 900, 3000, 0));
    env().takeErrors();
    PosObjekt(field, 0, 0, 0, 0, true, 8, 1280, 15, 15, false);
    EXPECT_EQ(field.height(), 2250);
    const auto errors = env().takeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].number, 438);
    EXPECT_EQ(errors[0].report, "###U:### ###B:false### ###F:0###PosObjekt");
}

// Values are cut to the pixel below, never rounded up: 742.5 / 15 = 49.5 gives 49 pixels, or 735,
// and 14.9 gives 0. The flag makes no difference here, with 15 twips per pixel both ways.
TEST_F(ScalingTest, KorrekturTwipPixSnapsToWholePixels) {
    atWidth(static_cast<std::int16_t>(1024));
    EXPECT_EQ(KorrekturTwipPix(742.5f, true, 1280, 15, 15), 735);
    EXPECT_EQ(KorrekturTwipPix(990 * 0.75f, false, 1280, 15, 15), 735);
    EXPECT_EQ(KorrekturTwipPix(14.9f, true, 1280, 15, 15), 0);
}

}  // namespace
}  // namespace velkaro
