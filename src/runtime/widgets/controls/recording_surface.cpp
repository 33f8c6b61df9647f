// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/recording_surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/operator_interface.h"
#include "runtime/widgets/pictures/qt_picture.h"

namespace velkaro::runtime {

namespace {

std::string number(float value) {
    return formatNumber(value);
}

// The integer at or below `value`: std::floor without its library call, which a frame of
// a waving flag makes hundreds of times.
int rounddown(double value) {
    const int truncated = static_cast<int>(value);
    return value < truncated ? truncated - 1 : truncated;
}

// Grows `image` to at least `size`, keeping what it holds: its rows copied, the new
// pixels transparent (what drawing it onto a transparent image gives, without blending).
void grow(QImage& image, QSize size) {
    if (!image.isNull() && image.width() >= size.width() && image.height() >= size.height()) return;
    QImage larger(size.expandedTo(image.size()).expandedTo(QSize(1, 1)),
                  QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        larger.fill(Qt::transparent);
    } else {
        const qsizetype kept = image.width() * qsizetype(sizeof(QRgb));
        for (int y = 0; y < larger.height(); ++y) {
            uchar* row = larger.scanLine(y);
            const qsizetype copied = y < image.height() ? kept : 0;
            if (copied) std::memcpy(row, image.constScanLine(y), copied);
            std::memset(row + copied, 0, larger.bytesPerLine() - copied);
        }
    }
    image = std::move(larger);
}

// Sets the pixels of `area` (clipped to the image) to the opaque `colour`: what filling
// the area with a painter gives, without one.
void fill(QImage& image, const QRect& area, Colour colour) {
    const QRect clipped = area & image.rect();
    if (clipped.isEmpty()) return;
    const QRgb pixel = qRgb(redOf(colour), greenOf(colour), blueOf(colour));
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + clipped.left(), clipped.width(),
                    pixel);
}

// Copies the opaque pixels of `from` onto `to` when neither scaling nor blending is needed
// (whole pixels of the same size, an opaque picture of the surface's pixel layout), as
// drawing the image would. False when the copy needs a painter.
bool copyPixels(QImage& image, const QImage& picture, const QRectF& from, const QRect& to) {
    const QRect whole = from.toRect();
    if (QRectF(whole) != from || whole.size() != to.size() ||
        picture.format() != QImage::Format_RGB32)
        return false;
    const QPoint shift = to.topLeft() - whole.topLeft();  // from the picture to the image
    const QRect target = to & image.rect() & picture.rect().translated(shift);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const uchar* source = picture.constBits();
    const qsizetype sourceStride = picture.bytesPerLine();
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(source + (y - shift.y()) * sourceStride) +
                           (target.left() - shift.x());
        QRgb* to = reinterpret_cast<QRgb*>(bits + y * stride) + target.left();
        // A flag's column is one pixel wide: a plain store beats a call of memmove.
        if (target.width() == 1)
            *to = *from;
        else
            std::copy_n(from, target.width(), to);
    }
    return true;
}

}  // namespace

Recording recordingOf(const OperatorInterface& operatorInterface, const std::string& scriptName) {
    return operatorInterface.recordsDrawing(scriptName) ? Recording::On : Recording::Off;
}

RecordingSurface::RecordingSurface(QWidget& view, float twipsPerPixelX, float twipsPerPixelY,
                                   Recording recording)
    : view_(view),
      twipsPerPixelX_(twipsPerPixelX),
      twipsPerPixelY_(twipsPerPixelY),
      recording_(recording) {}

QPoint RecordingSurface::pixel(float x, float y) const {
    // The small allowance keeps a length computed in floating point (2235 x 0.75 / 15) from
    // falling into the pixel before its own.
    constexpr double allowance = 1e-3;
    return QPoint(rounddown(x / twipsPerPixelX_ + allowance),
                  rounddown(y / twipsPerPixelY_ + allowance));
}

QRect RecordingSurface::pixelRect(float x, float y, float w, float h) const {
    const QPoint from = pixel(x, y);
    const QPoint to = pixel(x + w, y + h);
    return QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
}

QImage& RecordingSurface::layer() {
    QImage& image = autoRedraw_ ? persistent_ : passing_;
    grow(image, view_.size());
    return image;
}

template <class Text>
void RecordingSurface::record(Text text) {
    if (recording_ == Recording::On) record_.push_back(text());
}

void RecordingSurface::changed() {
    if (updatePending_) return;
    updatePending_ = true;
    view_.update();
}

void RecordingSurface::line(float x1, float y1, float x2, float y2, Colour colour) {
    record([&] {
        return "line " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " " +
               formatColour(colour);
    });
    const QPoint from = pixel(x1, y1);
    const QPoint to = pixel(x2, y2);
    QImage& image = layer();
    grow(image, QSize(std::max(from.x(), to.x()) + 1, std::max(from.y(), to.y()) + 1));
    if (from.x() == to.x() || from.y() == to.y()) {
        // A straight line is the one-pixel box between its ends.
        fill(image,
             QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                   QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y()))),
             colour);
    } else {
        QPainter painter(&image);
        painter.setPen(QPen(qtColour(colour), 0));
        painter.drawLine(from, to);
        painter.drawPoint(from);
        painter.drawPoint(to);
    }
    changed();
}

void RecordingSurface::box(float x1, float y1, float x2, float y2, Colour colour) {
    record([&] {
        return "box " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " " +
               formatColour(colour);
    });
    const QPoint a = pixel(x1, y1);
    const QPoint b = pixel(x2, y2);
    const QRect area(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    QImage& image = layer();
    grow(image, QSize(area.right() + 1, area.bottom() + 1));
    fill(image, area, colour);
    changed();
}

void RecordingSurface::copy(const host::Surface& source, float sx, float sy, float sw, float sh,
                            float dx, float dy, float dw, float dh) {
    record([&] {
        return "copy " + number(sx) + " " + number(sy) + " " + number(sw) + " " + number(sh) + " " +
               number(dx) + " " + number(dy) + " " + number(dw) + " " + number(dh);
    });
    const QImage* picture = pictureImage(source.picture());
    // A picture's twips are its own pixels at the design's scale, whatever the screen.
    constexpr float pictureScale = QtPicture::kTwipsPerPixel;
    const QRectF from(sx / pictureScale, sy / pictureScale, sw / pictureScale, sh / pictureScale);
    const QRect to = pixelRect(dx, dy, dw, dh);
    if (picture == nullptr || from.isEmpty() || to.isEmpty()) return;
    QImage& image = layer();
    grow(image, QSize(to.right() + 1, to.bottom() + 1));
    if (!copyPixels(image, *picture, from, to)) QPainter(&image).drawImage(to, *picture, from);
    changed();
    copiedFrom(source.picture());
}
void RecordingSurface::clear() {
    record([] { return std::string("clear"); });
    if (autoRedraw_) persistent_.fill(Qt::transparent);
    passing_.fill(Qt::transparent);
    changed();
    copiedFrom(nullptr);
}

void RecordingSurface::copiedFrom(host::PicturePtr picture) {
    if (picture == copiedFrom_) return;
    const host::PicturePtr shown = shownPicture();
    copiedFrom_ = std::move(picture);
    if (shownPicture() != shown && onShownPictureChanged) onShownPictureChanged();
}

void RecordingSurface::setAutoRedraw(bool on) {
    autoRedraw_ = on;
}

void RecordingSurface::setPicture(host::PicturePtr picture) {
    // The same picture set again changes no pixel, but its owner still takes its size.
    if (picture != picture_) {
        const host::PicturePtr shown = shownPicture();
        picture_ = std::move(picture);
        changed();
        if (shownPicture() != shown && onShownPictureChanged) onShownPictureChanged();
    }
    if (onPictureChanged) onPictureChanged();
}

void RecordingSurface::paint(QPainter& painter) {
    updatePending_ = false;
    if (const QImage* image = pictureImage(picture_))
        painter.drawImage(QRect(QPoint(0, 0), pixel(picture_->width(), picture_->height())),
                          *image);
    if (!persistent_.isNull()) painter.drawImage(0, 0, persistent_);
    if (!passing_.isNull()) painter.drawImage(0, 0, passing_);
}

std::vector<std::string> RecordingSurface::takeRecord() {
    return std::exchange(record_, {});
}

}  // namespace velkaro::runtime
