#pragma once
// The runtime's picture loader.

#include <string>

#include "host/picture.h"

namespace velkaro::runtime {

// Loads BMP, GIF, PNG, JPEG (and the other formats Qt reads), decided by the file's content,
// not its extension, and Windows metafiles (placeable or standard) through libwmf. The
// pictures are QtPicture objects. Each load decodes; PictureCache in front of it keeps
// what was decoded.
class QtPictureLoader : public host::PictureLoader {
  public:
    // Throws Failure 53 when no normal file `fullPath` exists, 481 when it cannot be read or
    // holds no intact picture.
    host::PicturePtr load(const std::string& fullPath) override;
};

}  // namespace velkaro::runtime
