// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/text_index.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cctype>

#include "base/panel_look.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

namespace {

// The size in points of a font class "LSU<size>", or 0 when it is none.
float unicodeSansSize(const std::string& fontClass) {
    // The shortest class with a size has four characters, such as "LSU9".
    if (fontClass.size() < 4) return 0;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(fontClass[i])) != "LSU"[i]) return 0;
    double size = 0;
    // The whole rest after the prefix is handed over as the number; "LSU0" and "LSU1001" both give
    // 0, which the caller takes as no size.
    if (!parseNumber(fontClass.substr(3), size) || size <= 0 || size > 1000) return 0;
    return static_cast<float>(size);
}

// `font`, or a smaller size of it in which `text`, wrapped at words, fits `room` whole: a
// long name on a narrow screen is never cut off.
QFont fittingFont(QFont font, const QRectF& room, const QString& text) {
    constexpr int kSmallest = 7;
    // QFontInfo gives the size in pixels even for a font set in points, where QFont itself reports
    // -1. A font of 9 pixels is measured at 9, then at 8, and if neither fits it is returned at 7
    // without another measurement; one of 7 or less comes back unchanged.
    for (int pixels = QFontInfo(font).pixelSize(); pixels > kSmallest; --pixels) {
        const QRectF needed =
            QFontMetricsF(font).boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft, text);
        // Wrapping breaks only between words, so a single long word can exceed the width while the
        // height still fits.
        if (needed.width() <= room.width() && needed.height() <= room.height()) break;
        font.setPixelSize(pixels - 1);
    }
    return font;
}

}  // namespace

TextIndexControl::TextIndexControl(const ControlSetup& setup, const std::string& text)
    : ControlImpl(setup, "VWSIndex"), text_(text) {
    addFontProperties();
    properties_.add(
        "Text", Kind::Text, [this] { return Variant(shown_); },
        [this](const Variant& v) { setText(v.toString()); });
    properties_.add(
        "Alignment", Kind::Number, [this] { return Variant(std::int16_t(alignment_)); },
        [this](const Variant& v) { setAlignment(v.toInteger()); });
    properties_.add(
        "FontClass", Kind::Text, [this] { return Variant(fontClass_); },
        [this](const Variant& v) { setFontClass(v.toString()); });
    resolve();
    // The listener captures this control, so its id is kept for the destructor to remove it;
    // otherwise a later language switch would call into a destroyed object.
    languageListener_ = context().texts.addListener([this] { resolve(); });
}

TextIndexControl::~TextIndexControl() {
    context().texts.removeListener(languageListener_);
}

void TextIndexControl::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    resolve();
}

void TextIndexControl::resolve() {
    std::string shown = context().texts.resolve(text_);
    // Compares the resolved text, not the key: a new key or language that gives the same words
    // needs no repaint.
    if (shown == shown_) return;
    shown_ = std::move(shown);
    repaint();
}

void TextIndexControl::setAlignment(int alignment) {
    // Refused before anything is stored, because textOption uses alignment_ as an index into a
    // table of six entries.
    if (alignment < 0 || alignment > 5) throw Failure(380, "Invalid property value");
    if (alignment == alignment_) return;
    alignment_ = alignment;
    repaint();
}

void TextIndexControl::setFontClass(const std::string& fontClass) {
    fontClass_ = fontClass;
    const float size = unicodeSansSize(fontClass);
    if (size == 0) return;
    // Changes a copy, so that the font's other attributes stay and changeFont receives name and
    // size together.
    host::Font font = font_;
    font.name = kPanelFont;
    font.size = size;
    changeFont(font);
}

QTextOption TextIndexControl::textOption() const {
    const bool mirrored = alignment_ >= 3;
    const QString shown = QString::fromStdString(shown_);
    QTextOption option;
    // Below 3 the direction follows the resolved text, so it can change with the language.
    option.setTextDirection(mirrored || shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Mirroring swaps the sides: 3 is the right edge, 4 the left one.
    static constexpr Qt::Alignment kSides[] = {Qt::AlignLeft,  Qt::AlignRight, Qt::AlignHCenter,
                                               Qt::AlignRight, Qt::AlignLeft,  Qt::AlignHCenter};
    // Without AlignAbsolute Qt would swap left and right in a right-to-left layout, undoing the
    // table: value 3 would end up at the left edge.
    option.setAlignment(kSides[alignment_] | Qt::AlignAbsolute | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

void TextIndexControl::paint(QPainter& painter) {
    const QRect area = view()->rect();
    painter.fillRect(area, qtColour(backColor_));
    // A text that takes a touch reads as a key.
    if (touchRole() == TouchRole::Target) drawEdge(painter, area, Edge::Raised);
    const QRectF room(area.adjusted(2, 0, -2, 0));
    const QString shown = QString::fromStdString(shown_);
    // Fitted anew at each paint from the unchanged font_, so a shorter text or a larger label gets
    // its full size back.
    painter.setFont(fittingFont(qtFont(font_), room, shown));
    drawLegibleText(painter, room, shown, textOption(), qtColour(foreColor_), qtColour(backColor_));
}

void TextIndexControl::clicked(QPoint) {
    raise(onClick);
}

}  // namespace velkaro::runtime
