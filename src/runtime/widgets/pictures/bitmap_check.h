// SPDX-License-Identifier: MIT
#pragma once
// Completeness of a Windows bitmap (BMP): Qt's reader shows pixel rows missing at the end of
// a cut file as black instead of refusing it.

#include <string_view>

namespace velkaro::runtime {

// True when `bytes` begin as a bitmap ("BM") whose headers or uncompressed pixel rows end
// before the end of the data they announce. A compressed bitmap counts as cut when its
// pixels would start at or after the end; whatever else is wrong with it is Qt's to find.
bool isTruncatedBitmap(std::string_view bytes);

}  // namespace velkaro::runtime
