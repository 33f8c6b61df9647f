// SPDX-License-Identifier: MIT
#include "runtime/widgets/pictures/metafile_header.h"

#include "base/failure.h"

namespace velkaro::runtime {

namespace {

// Reads a metafile's fields as little-endian words and walks its records without playing them.
// checkMetafile() takes the placeable header if its key is there, then the metafile header behind
// it, then record after record until the end-of-file record. Each stage proves its bytes present
// before reading them, and a failed check throws.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
constexpr std::uint16_t kHeaderWords = 9;
constexpr std::uint32_t kRecordHeaderWords = 3;  // size (2 words) and function
constexpr std::uint16_t kEndOfFile = 0x0000;

std::uint16_t word(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t doubleWord(std::string_view bytes, std::size_t at) {
    return word(bytes, at) | static_cast<std::uint32_t>(word(bytes, at + 2)) << 16;
}

bool hasPlaceableKey(std::string_view bytes) {
    return bytes.size() >= 4 && doubleWord(bytes, 0) == kPlaceableKey;
}

// A metafile header at `at`: memory or disk metafile, nine words long, version 1 or 3.
bool isMetafileHeader(std::string_view bytes, std::size_t at) {
    if (bytes.size() < at + kHeaderSize) return false;
    const std::uint16_t type = word(bytes, at), words = word(bytes, at + 2),
                        version = word(bytes, at + 4);
    return (type == 1 || type == 2) && words == kHeaderWords &&
           (version == 0x0100 || version == 0x0300);
}

}  // namespace

bool looksLikeMetafile(std::string_view bytes) {
    return hasPlaceableKey(bytes) || isMetafileHeader(bytes, 0);
}

MetafileLayout checkMetafile(std::string_view bytes) {
    MetafileLayout layout;
    std::size_t at = 0;
    if (hasPlaceableKey(bytes)) {
        if (bytes.size() < kPlaceableSize) throw failures::invalidPicture();
        PlaceableFrame frame{static_cast<std::int16_t>(word(bytes, 6)),
                             static_cast<std::int16_t>(word(bytes, 8)),
                             static_cast<std::int16_t>(word(bytes, 10)),
                             static_cast<std::int16_t>(word(bytes, 12)), word(bytes, 14)};
        // The renderer divides by unitsPerInch, and equal edges leave no extent. Edges in reverse
        // order pass, as the renderer takes the magnitude.
        if (frame.unitsPerInch == 0 || frame.right == frame.left || frame.bottom == frame.top) {
            throw failures::invalidPicture();
        }
        layout.frame = frame;
        at = kPlaceableSize;
    }
    if (!isMetafileHeader(bytes, at)) throw failures::invalidPicture();
    // The metafile library sets aside a buffer of the largest record's size.
    const std::uint32_t largestRecord = doubleWord(bytes, at + 12);
    // Record sizes count 16-bit words: a file of 100 bytes can announce at most 50.
    if (largestRecord > bytes.size() / 2) throw failures::invalidPicture();
    at += kHeaderSize;

    // `at` cannot pass the end, since the header and each step were checked against it, so the
    // subtraction does not wrap.
    while (bytes.size() - at >= std::size_t{kRecordHeaderWords} * 2) {
        const std::uint32_t words = doubleWord(bytes, at);
        const std::uint16_t function = word(bytes, at + 4);
        // The lower bound also keeps the walk moving, as a size of 0 would stay on the same
        // record. The room left is halved instead of doubling `words`, which could overflow.
        if (words < kRecordHeaderWords || words > largestRecord ||
            words > (bytes.size() - at) / 2) {
            throw failures::invalidPicture();
        }
        // The end record must pass the size checks too; bytes after it are not looked at.
        if (function == kEndOfFile) return layout;
        at += std::size_t{words} * 2;
    }
    throw failures::invalidPicture();  // no end-of-file record
}

}  // namespace velkaro::runtime
