// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/painting.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/pictures/qt_picture.h"

namespace velkaro::runtime {

// Shared drawing helpers for the controls: colour and picture conversion, edges and frames,
// centred images, and text that stays readable on its background. Both forms of legible text go
// through one halo routine and differ only in the Qt call that draws. A key face is put together
// from these parts, with the caption measured first and the picture given the room left above it.
// The same measurement decides whether a caption fits, so measuring and drawing agree.
QColor qtColour(Colour colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

const QImage* pictureImage(const host::PicturePtr& picture) {
    const auto* loaded = dynamic_cast<const QtPicture*>(picture.get());
    // Null for no picture and for a picture of another class. The pointer is borrowed, so the
    // caller keeps the picture held while using it.
    return loaded != nullptr ? &loaded->image() : nullptr;
}

std::string picturePath(const host::PicturePtr& picture) {
    return picture ? picture->sourcePath() : std::string();
}

void drawEdge(QPainter& painter, const QRect& rect, Edge edge, int thickness) {
    const QColor light(255, 255, 255);
    const QColor dark(128, 128, 128);
    const QColor& topLeft = edge == Edge::Raised ? light : dark;
    const QColor& bottomRight = edge == Edge::Raised ? dark : light;
    // Each pass draws a ring one pixel further in and stops when the rectangle is used up. Bottom
    // and right are drawn last, so the top right and bottom left corners take their colour.
    for (int i = 0; i < thickness; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        if (r.width() <= 0 || r.height() <= 0) break;
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    }
}

void fillFrame(QPainter& painter, const QRect& area, int thickness, const QColor& colour) {
    painter.fillRect(QRect(area.left(), area.top(), area.width(), thickness), colour);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: with rows 0 to 9 and a
    // thickness of 2, the strip starts at 8.
    painter.fillRect(QRect(area.left(), area.bottom() - thickness + 1, area.width(), thickness),
                     colour);
    painter.fillRect(QRect(area.left(), area.top(), thickness, area.height()), colour);
    painter.fillRect(QRect(area.right() - thickness + 1, area.top(), thickness, area.height()),
                     colour);
}

void drawCentred(QPainter& painter, const QRect& area, const QImage& image) {
    QSize size = image.size();
    // Images are only ever shrunk, never enlarged: 200 by 100 in an area of 100 by 100 becomes 100
    // by 50, placed 25 pixels down.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.left() + (area.width() - size.width()) / 2,
                       area.top() + (area.height() - size.height()) / 2, size.width(),
                       size.height());
    painter.drawImage(target, image);
}

namespace {

// Draws a text with `draw` (at an offset), on its halo where `colour` falls short on
// `background`: the text drawn beside itself, a pixel away for every ninth of its size, in
// the halo's colour.
template <class Draw>
void drawOnHalo(QPainter& painter, const QColor& colour, const QColor& background, Draw draw) {
    if (!palette::readsPlainly(colour, background)) {
        // QFontInfo gives a pixel size even for a font set in points. A size of 20 gives a halo 2
        // pixels wide; small sizes still get 1.
        const int width =
            std::max(1, static_cast<int>(std::lround(QFontInfo(painter.font()).pixelSize() / 9.0)));
        painter.setPen(palette::haloFor(colour));
        for (int dy = -width; dy <= width; ++dy) {
            for (int dx = -width; dx <= width; ++dx) {
                // A round halo: its corners would thicken the strokes' ends.
                if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= width * width)
                    draw(QPointF(dx, dy));
            }
        }
    }
    // The text itself comes last, so that it lies on top of its halo.
    painter.setPen(colour);
    draw(QPointF(0, 0));
}

}  // namespace

void drawLegibleText(QPainter& painter, const QRectF& area, int flags, const QString& text,
                     const QColor& colour, const QColor& background) {
    drawOnHalo(painter, colour, background,
               [&](QPointF offset) { painter.drawText(area.translated(offset), flags, text); });
}

void drawLegibleText(QPainter& painter, const QRectF& area, const QString& text,
                     const QTextOption& option, const QColor& colour, const QColor& background) {
    drawOnHalo(painter, colour, background,
               [&](QPointF offset) { painter.drawText(area.translated(offset), text, option); });
}

namespace {

constexpr int kCaptionFlags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
constexpr int kCaptionLines = 2;

// The room `caption` takes in `font`, wrapped at words in `width`.
QRect captionRoom(const QFont& font, int width, const QString& caption) {
    // The very tall rectangle leaves the height open, so the result tells how many lines the
    // wrapped caption needs.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 16), kCaptionFlags, caption);
}

}  // namespace

bool captionFits(const QFont& font, int width, const QString& caption) {
    const QRect room = captionRoom(font, width, caption);
    // The width is tested as well because wrapping at words cannot break a single word that is
    // wider than the face.
    return room.width() <= width &&
           room.height() <= kCaptionLines * QFontMetrics(font).lineSpacing();
}

void drawKeyFace(QPainter& painter, const QRect& area, const QImage* picture,
                 const QString& caption, const QColor& textColour,
                 std::optional<QColor> background) {
    QRect pictureArea = area;
    if (!caption.isEmpty()) {
        painter.save();
        QFont font = painter.font();
        // A font set in points reports a pixel size of -1 and is left as it is. Otherwise the
        // caption shrinks until it fits, down to 1 pixel at the least.
        if (picture != nullptr && font.pixelSize() > 0) {
            while (font.pixelSize() > 1 && !captionFits(font, area.width(), caption))
                font.setPixelSize(font.pixelSize() - 1);
            painter.setFont(font);
        }
        // Capped at the face's height, so that the caption strip does not start above the face.
        const int height =
            std::min(area.height(), captionRoom(font, area.width(), caption).height());
        // With a picture the caption takes a strip at the bottom; without one it is centred in the
        // whole face.
        const QRect captionArea =
            picture != nullptr
                ? QRect(area.left(), area.bottom() - height + 1, area.width(), height)
                : area;
        const int flags = picture != nullptr ? kCaptionFlags : Qt::AlignCenter | Qt::TextWordWrap;
        if (background)
            drawLegibleText(painter, captionArea, flags, caption, textColour, *background);
        else {
            painter.setPen(textColour);
            painter.drawText(captionArea, flags, caption);
        }
        // Undoes the shrunken font and the pen: the footer sets its font once for the row, and the
        // next key must not inherit this one's size.
        painter.restore();
        // In rows 0 to 59, a caption 20 high starts at row 40 and leaves rows 0 to 39 to the
        // picture.
        pictureArea.setBottom(captionArea.top() - 1);
    }
    if (picture != nullptr) drawCentred(painter, pictureArea, *picture);
}

}  // namespace velkaro::runtime
