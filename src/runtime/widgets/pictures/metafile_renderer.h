// SPDX-License-Identifier: MIT
#pragma once
// Windows metafiles drawn into an image: libwmf plays the metafile to SVG, which Qt renders.

#include <QImage>
#include <string_view>

namespace velkaro::runtime {

// The metafile in `bytes` rendered at 96 dots per inch: a placeable metafile at its
// frame's size (extent / units per inch x 96 pixels), a standard one at its extent taken
// at 1440 units per inch; transparent where nothing is drawn. The structure is checked first
// (checkMetafile). Throws Failure 481 for a damaged metafile, one the library cannot play,
// or one larger than 16384 pixels a side.
QImage renderMetafile(std::string_view bytes);

}  // namespace velkaro::runtime
