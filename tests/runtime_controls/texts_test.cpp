// SPDX-License-Identifier: MIT
// Texts on the controls: "@" keys resolved in the current language and again on every
// switch, the page's font class, and right-to-left reading.

#include <QFontInfo>
#include <QWidget>

#include "controls_fixture.h"
#include "runtime/widgets/controls/text_index.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::testing {
namespace {

TEST_F(ControlsTest, LanguageSwitchResolvesLabelsFooterCaptionsAndTheHeaderAtOnce) {
    host::TextIndex& label =
        site().createTextIndex(at("Beschriftung", 165, 2445, 6150, 480, 1), "@Velkaro.1");
    // A text without a leading "@" is no key and is shown as it stands.
    host::TextIndex& plain = site().createTextIndex(at("Pseudo", 0, 0, 600, 300), "/");
    // No text exists under this key, so the key itself is shown, "@" included.
    host::TextIndex& missing =
        site().createTextIndex(at("Einheit", 0, 0, 600, 300, 2), "@Velkaro.20");
    host::Footer& footer = site().createFooter(at("Fußzeile", 0, 13740, 19200, 1620), false);
    host::Header& header = site().createHeader(at("Header", 0, 0, 19200, 1560));
    host::LanguageSelector& language = site().createLanguageSelector("VWLanguage");
    // The footer takes a text number for each key; the caption is looked up from it in the current
    // language.
    footer.setTasteText(1, 1001);

    EXPECT_EQ(language.language(), kGerman);
    EXPECT_EQ(label.shownText(), "Sprache");
    // text() keeps the key while shownText() and the property give the resolved text. Without the
    // key a later switch would have nothing to resolve again.
    EXPECT_EQ(label.text(), "@Velkaro.1");
    EXPECT_EQ(label.property("Text"), Variant("Sprache"));
    EXPECT_EQ(plain.shownText(), "/");
    EXPECT_EQ(missing.shownText(), "@Velkaro.20");
    EXPECT_EQ(footer.caption(1), "Hilfe");
    EXPECT_EQ(footer.caption(2), "");  // no text number: no caption
    EXPECT_EQ(header.property("Text"), Variant("Voreinstellungen"));

    // No control is touched after this call: the switch itself has to reach all of them.
    language.setLanguage(kEnglish);
    EXPECT_EQ(label.shownText(), "Language");
    EXPECT_EQ(footer.caption(1), "Help");
    EXPECT_EQ(footer.property("Caption(1)"), Variant("Help"));
    EXPECT_EQ(header.property("Text"), Variant("Presets"));
    EXPECT_EQ(language.text("Velkaro.1"), "Language");
    // Names are passed here without "@", and one that has no text comes back with it in front.
    EXPECT_EQ(language.text("Standard.15000"), "@Standard.15000");
}

TEST_F(ControlsTest, HeaderShowsTheLanguageAssignedToTheDisplayLanguage) {
    host::Header& header = site().createHeader(at("Header", 0, 0, 19200, 1560));
    host::LanguageSelector& language = site().createLanguageSelector("VWLanguage");
    EXPECT_EQ(header.sprachen(kGerman), kGerman);  // none assigned: the display language

    // While German is the display language, the header now shows its English text; the display
    // language itself stays German.
    header.setSprachen(kGerman, kEnglish);
    // The index in the property name is the language number, 1031 for German.
    EXPECT_EQ(header.property("Sprachen(1031)"), Variant(kEnglish));
    EXPECT_EQ(header.property("Text"), Variant("Presets"));

    // Another display language without an assignment shows itself.
    language.setLanguage(kEnglish);
    // The assignment is made for the language already on display, so the header has to follow at
    // once.
    header.setSprachen(kEnglish, kGerman);
    EXPECT_EQ(header.property("Text"), Variant("Voreinstellungen"));
    language.setLanguage(kArabic);
    // Arabic has no assignment and the header has no Arabic text, so its key appears instead of a
    // text in another language.
    EXPECT_EQ(header.property("Text"), Variant("@Header.0"));
}

TEST_F(ControlsTest, FontClassLsuSetsThePagesUnicodeSansFont) {
    host::TextIndex& label = site().createTextIndex(at("Überschrift", 0, 1560, 19200, 680), "x");
    label.setFontClass("LSU9");
    EXPECT_EQ(label.font().name, "Lucida Sans Unicode");
    EXPECT_EQ(label.property("FontSize"), Variant(9.0f));
    EXPECT_EQ(label.fontClass(), "LSU9");

    const QFont font = runtime::qtFont(label.font());
    EXPECT_EQ(font.pixelSize(), 12);  // 9 points at 96 dots per inch
    // QFontInfo tells which font was really found, not which was asked for, so this checks the
    // substitution and needs both substitutes to be installed.
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(runtime::qtFont(host::Font{"Arial", 10})).family(), "Liberation Sans");

    // A class that is not understood is stored but leaves the size from "LSU9" in place.
    label.setFontClass("Gross");  // kept, the font stays
    EXPECT_EQ(label.fontClass(), "Gross");
    EXPECT_EQ(label.font().size, 9.0f);
}

// Columns of `image` that hold dark (text) pixels: the first and the last, or -1.
std::pair<int, int> inkColumns(const QImage& image) {
    // Both stay -1 when no pixel is dark enough, which callers have to check.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 96) {
                if (first < 0) first = x;
                last = x;
                // One dark pixel is enough for a column, so the rest of it is skipped.
                break;
            }
    return {first, last};
}

TEST_F(ControlsTest, ArabicAndMirroredAlignmentsReadRightToLeft) {
    // The language is set before the label exists, so the label shows Arabic from the start.
    env().texts().setLanguage(kArabic);
    // The cast reaches the view and the text option, which the host interface is not used for
    // here; a control of another type would throw std::bad_cast.
    auto& label = dynamic_cast<runtime::TextIndexControl&>(
        site().createTextIndex(at("Beschriftung", 0, 0, 6150, 480, 1), "@Velkaro.1"));
    label.setFontClass("LSU12");
    QWidget& view = *label.view();

    struct Case {
        const char* name;
        int alignment;
        Qt::LayoutDirection direction;
        bool atRightEdge;
    };
    for (const Case& c : {Case{"Arabic, left", 0, Qt::RightToLeft, false},
                          Case{"mirrored left: right", 3, Qt::RightToLeft, true},
                          Case{"mirrored right: left", 4, Qt::RightToLeft, false}}) {
        SCOPED_TRACE(c.name);
        label.setAlignment(c.alignment);
        EXPECT_EQ(label.textOption().textDirection(), c.direction);
        const auto [first, last] = inkColumns(view.grab().toImage());
        // Without this check an empty picture would pass the left-edge test, since -1 is below 8.
        ASSERT_GE(first, 0);
        // Eight pixels are allowed for the margin. The view is 6150 / 15 = 410 pixels wide, so
        // text at the right edge must reach column 402.
        if (c.atRightEdge)
            EXPECT_GE(last, view.width() - 8);
        else
            EXPECT_LE(first, 8);
    }

    // A Latin text reads left to right unless its alignment is mirrored.
    label.setText("Sprache");
    label.setAlignment(1);
    EXPECT_EQ(label.textOption().textDirection(), Qt::LeftToRight);
    // Same Latin text, other alignment: the direction now comes from the mirrored alignment and
    // not from the letters.
    label.setAlignment(5);
    EXPECT_EQ(label.textOption().textDirection(), Qt::RightToLeft);
}

}  // namespace
}  // namespace velkaro::testing
