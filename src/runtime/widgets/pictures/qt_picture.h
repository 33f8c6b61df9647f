// SPDX-License-Identifier: MIT
#pragma once
// A loaded picture as the runtime's picture-showing controls draw it.

#include <QImage>
#include <string>
#include <utility>

#include "host/picture.h"

namespace velkaro::runtime {

class QtPicture : public host::Picture {
  public:
    // The design's scale: a picture's size in twips is its size in pixels times 15, the
    // twips per pixel of the 1280 x 1024 design page, whatever the screen.
    static constexpr float kTwipsPerPixel = 15;

    // The image is kept in the 32-bit layout of the drawing surfaces, opaque (RGB32) or
    // with premultiplied alpha, so that copying it needs no conversion.
    QtPicture(const QImage& image, std::string sourcePath)
        : image_(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32)),
          sourcePath_(std::move(sourcePath)) {}

    float width() const override { return static_cast<float>(image_.width()) * kTwipsPerPixel; }
    float height() const override { return static_cast<float>(image_.height()) * kTwipsPerPixel; }
    const std::string& sourcePath() const override { return sourcePath_; }
    const QImage& image() const { return image_; }

  private:
    QImage image_;
    std::string sourcePath_;
};

}  // namespace velkaro::runtime
