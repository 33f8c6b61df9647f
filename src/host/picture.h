// SPDX-License-Identifier: MIT
#pragma once
// Pictures: what the picture loader gives and the picture-showing controls accept.

#include <memory>
#include <string>

#include "host/interface.h"

namespace velkaro::host {

class Picture {
  public:
    VELKARO_INTERFACE(Picture);
    // The picture's own size in twips at the screen's twips per pixel.
    virtual float width() const = 0;
    virtual float height() const = 0;
    // The full path of the file it was loaded from.
    virtual const std::string& sourcePath() const = 0;
};

using PicturePtr = std::shared_ptr<const Picture>;

class PictureLoader {
  public:
    VELKARO_INTERFACE(PictureLoader);
    // Loads a bitmap, GIF, PNG, JPEG or Windows metafile. Throws Failure when the file is
    // missing (53), unreadable or no picture of a known format (481).
    virtual PicturePtr load(const std::string& fullPath) = 0;
};

}  // namespace velkaro::host
