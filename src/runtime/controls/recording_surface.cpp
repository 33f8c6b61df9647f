/*
 * Draws lines, boxes and picture copies given in twips into pixel images, and can log each call as
 * text for scripts. Every drawing method records its operation with the original twips, converts
 * them through pixel(), draws into the image chosen by layer() and asks the view to repaint. Two
 * transparent images hold the drawings, one for auto-redraw on and one for off. paint() later
 * stacks them over the background picture.
 */
#include "runtime/controls/recording_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/controls/painting.h"
#include "runtime/environment.h"
#include "runtime/pictures/qt_picture.h"

namespace velkaro::runtime {

namespace {

std::string number(float value) {
    return formatNumber(value);
}

// Grows `image` to at least `size`, keeping what it holds.
void grow(QImage& image, QSize size) {
    // Each dimension grows on its own and never shrinks: a 100 x 50 image asked for 80 x 60
    // becomes 100 x 60. The 1 x 1 minimum keeps a view without extent from yielding a null image,
    // which could not be painted on.
    if (!image.isNull() && image.width() >= size.width() && image.height() >= size.height()) return;
    QImage larger(size.expandedTo(image.size()).expandedTo(QSize(1, 1)),
                  QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before the old content is
    // drawn over it.
    larger.fill(Qt::transparent);
    if (!image.isNull()) {
        // The inner block ends the painter before the image it paints on is moved away.
        QPainter painter(&larger);
        painter.drawImage(0, 0, image);
    }
    image = std::move(larger);
}

}  // namespace

Recording recordingOf(Environment& environment) {
    return environment.options().mode == RunMode::Script ? Recording::On : Recording::Off;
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
    // floor rounds towards the left and top on both sides of zero: at 15 twips per pixel, 29 falls
    // into pixel 1 and -1 into pixel -1, where a bare cast would give 0.
    return QPoint(static_cast<int>(std::floor(x / twipsPerPixelX_ + allowance)),
                  static_cast<int>(std::floor(y / twipsPerPixelY_ + allowance)));
}

// Both corners are converted and then subtracted, so that neighbouring rectangles meet exactly. At
// 15 twips per pixel, x = 10 with w = 10 covers pixel 0 and x = 20 with w = 10 covers pixel 1;
// converting the width alone would give 0.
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

void RecordingSurface::record(std::string operation) {
    if (recording_ == Recording::On) record_.push_back(std::move(operation));
}

void RecordingSurface::line(float x1, float y1, float x2, float y2, Colour colour) {
    record("line " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " " +
           formatColour(colour));
    const QPoint from = pixel(x1, y1);
    const QPoint to = pixel(x2, y2);
    QImage& image = layer();
    // Pixel n needs a width of n + 1. Growing beyond the view keeps what is drawn outside it, so
    // it can appear if the view becomes larger.
    grow(image, QSize(std::max(from.x(), to.x()) + 1, std::max(from.y(), to.y()) + 1));
    QPainter painter(&image);
    painter.setPen(QPen(qtColour(colour), 0));
    painter.drawLine(from, to);
    painter.drawPoint(from);
    painter.drawPoint(to);
    view_.update();
}

void RecordingSurface::box(float x1, float y1, float x2, float y2, Colour colour) {
    record("box " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " " +
           formatColour(colour));
    const QPoint a = pixel(x1, y1);
    const QPoint b = pixel(x2, y2);
    // The corners may come in any order. This QRect constructor includes both points, so pixels 2
    // and 5 give a width of 4.
    const QRect area(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    QImage& image = layer();
    grow(image, QSize(area.right() + 1, area.bottom() + 1));
    QPainter(&image).fillRect(area, qtColour(colour));
    view_.update();
}

void RecordingSurface::copy(const host::Surface& source, float sx, float sy, float sw, float sh,
                            float dx, float dy, float dw, float dh) {
    // Recorded before the checks below, so a copy that draws nothing, for want of a picture or of
    // an extent, still appears in the record.
    record("copy " + number(sx) + " " + number(sy) + " " + number(sw) + " " + number(sh) + " " +
           number(dx) + " " + number(dy) + " " + number(dw) + " " + number(dh));
    const QImage* picture = pictureImage(source.picture());
    // A picture's twips are its own pixels at the design's scale, whatever the screen.
    constexpr float pictureScale = QtPicture::kTwipsPerPixel;
    const QRectF from(sx / pictureScale, sy / pictureScale, sw / pictureScale, sh / pictureScale);
    const QRect to = pixelRect(dx, dy, dw, dh);
    if (picture == nullptr || from.isEmpty() || to.isEmpty()) return;
    QImage& image = layer();
    grow(image, QSize(to.right() + 1, to.bottom() + 1));
    QPainter(&image).drawImage(to, *picture, from);
    view_.update();
}

void RecordingSurface::clear() {
    record("clear");
    // The persistent image is wiped only while auto-redraw is on; otherwise its content survives
    // and shows again at the next paint.
    if (autoRedraw_) persistent_.fill(Qt::transparent);
    passing_.fill(Qt::transparent);
    view_.update();
}

// Only later drawings are affected; nothing already drawn moves between the two images.
void RecordingSurface::setAutoRedraw(bool on) {
    autoRedraw_ = on;
}

void RecordingSurface::setPicture(host::PicturePtr picture) {
    // Setting the same picture again neither repaints nor notifies. The callback comes last, when
    // picture_ already holds the new one.
    if (picture == picture_) return;
    picture_ = std::move(picture);
    view_.update();
    if (onPictureChanged) onPictureChanged();
}

void RecordingSurface::paint(QPainter& painter) const {
    if (const QImage* image = pictureImage(picture_))
        painter.drawImage(QRect(QPoint(0, 0), pixel(picture_->width(), picture_->height())),
                          *image);
    if (!persistent_.isNull()) painter.drawImage(0, 0, persistent_);
    if (!passing_.isNull()) painter.drawImage(0, 0, passing_);
}

// Hands the log over and leaves it empty, so each call returns only the operations since the
// previous one.
std::vector<std::string> RecordingSurface::takeRecord() {
    return std::exchange(record_, {});
}

}  // namespace velkaro::runtime
