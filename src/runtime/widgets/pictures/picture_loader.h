// SPDX-License-Identifier: MIT
#pragma once
// The runtime's picture loader.

#include <cstddef>
#include <string>

#include "host/picture.h"

namespace velkaro::runtime {

// Loads BMP, GIF, PNG, JPEG (and the other formats Qt reads), decided by the file's content,
// not its extension, and Windows metafiles (placeable or standard) through libwmf. The
// pictures are QtPicture objects. Each load decodes; PictureCache in front of it keeps
// what was decoded.
class QtPictureLoader : public host::PictureLoader {
  public:
    // The largest picture file read: far more than any picture of a panel's screen (a
    // bitmap of 1920 x 1080 pixels at 32 bits is 8 MB).
    static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;

    // Throws Failure 53 when no normal file `fullPath` exists, 7 "Out of memory" when it is
    // larger than kMaxFileBytes (it is not read then), 481 when it cannot be read or holds
    // no intact picture.
    host::PicturePtr load(const std::string& fullPath) override;
};

}  // namespace velkaro::runtime
