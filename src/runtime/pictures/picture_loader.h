#pragma once
// The runtime's picture loader.

#include <map>
#include <string>

#include "host/picture.h"

namespace velkaro::runtime {

// Loads BMP, GIF, PNG, JPEG (and the other formats Qt reads), decided by the file's content,
// not its extension, and Windows metafiles (placeable or standard) through libwmf. The
// pictures are QtPicture objects.
//
// A picture still in use is not decoded again: loading a file whose size and modification
// time are those it had when the picture in use was loaded gives that picture. (A page
// loads its flags and symbols on every showing.)
class QtPictureLoader : public host::PictureLoader {
  public:
    // Throws Failure 53 when no normal file `fullPath` exists, 481 when it cannot be read or
    // holds no intact picture.
    host::PicturePtr load(const std::string& fullPath) override;

  private:
    struct Loaded {
        std::weak_ptr<const host::Picture> picture;
        long long size = 0;
        long long modified = 0;  // nanoseconds
    };
    std::map<std::string, Loaded> inUse_;
};

}  // namespace velkaro::runtime
