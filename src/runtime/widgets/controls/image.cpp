// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/image.h"

#include "runtime/widgets/controls/painting.h"

namespace velkaro::runtime {

// Draws a picture either in its natural size or stretched over the widget, and passes clicks on as
// an event. Setting a picture and changing "Stretch" both run the one sizing step, so the
// control's size follows the picture while it does not stretch.
ImageControl::ImageControl(const ControlSetup& setup) : ControlImpl(setup, "Image") {
    properties_.add("Picture", Kind::Picture, [this] { return Variant(picturePath(picture_)); });
    properties_.add(
        "Stretch", Kind::Number, [this] { return Variant(stretch_); },
        [this](const Variant& v) {
            stretch_ = v.toBoolean();
            takePictureSize();
            repaint();
        });
}

void ImageControl::setPicture(host::PicturePtr picture) {
    // Every picture set, the same one again included, gives the image its size.
    const bool changed = picture != picture_;
    picture_ = std::move(picture);
    takePictureSize();
    if (changed) repaint();
}

void ImageControl::takePictureSize() {
    // A stretching image keeps the size it has, and removing the picture leaves the last size in
    // place.
    if (stretch_ || picture_ == nullptr) return;
    setWidth(picture_->width());
    setHeight(picture_->height());
}

void ImageControl::paint(QPainter& painter) {
    const QImage* image = pictureImage(picture_);
    // A non-null image also proves that picture_ is set, which the next line relies on.
    if (image == nullptr) return;
    const QRect natural(0, 0, pixelsX(picture_->width()), pixelsY(picture_->height()));
    painter.drawImage(stretch_ ? view()->rect() : natural, *image);
}

void ImageControl::clicked(QPoint) {
    raise(onClick);
}

}  // namespace velkaro::runtime
