// SPDX-License-Identifier: MIT
#pragma once
// The structure of a Windows metafile (WMF), checked before a metafile library plays it:
// an optional placeable header, the metafile header and the chain of records up to the
// end-of-file record.

#include <cstdint>
#include <optional>
#include <string_view>

namespace velkaro::runtime {

// The placeable header's frame: the picture's extent in metafile units, `unitsPerInch` of
// them to the inch.
struct PlaceableFrame {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint16_t unitsPerInch = 0;
};

struct MetafileLayout {
    std::optional<PlaceableFrame> frame;  // present for a placeable metafile
};

// True when `bytes` begin as a metafile does (placeable key or a metafile header), so
// that they are no picture of another format.
bool looksLikeMetafile(std::string_view bytes);

// Checks the whole structure: headers complete and plausible, the largest record no larger
// than the file, every record at least its own
// header long, no longer than the header's largest record and inside the file, and an
// end-of-file record. Throws Failure 481 for a damaged metafile.
MetafileLayout checkMetafile(std::string_view bytes);

}  // namespace velkaro::runtime
