// SPDX-License-Identifier: MIT
#include "runtime/widgets/pictures/bitmap_check.h"

#include <cstdint>

namespace velkaro::runtime {

namespace {

// Compares the size that a bitmap's headers announce with the bytes at hand, without decoding
// pixels. The length checks come first, so that each field littleEndian() reads lies inside the
// data; the size of the pixel rows is then worked out from those fields.
constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kCoreHeader = 12;  // OS/2: 16-bit width and height
constexpr std::uint32_t kInfoFields = 20;  // size, width, height, planes, bits, compression
constexpr std::uint32_t kRgb = 0, kBitFields = 3;

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

}  // namespace

bool isTruncatedBitmap(std::string_view bytes) {
    if (bytes.substr(0, 2) != "BM") return false;
    if (bytes.size() < kFileHeader + 4) return true;
    const std::uint32_t headerSize = littleEndian(bytes, kFileHeader, 4);
    if (headerSize < kCoreHeader || bytes.size() < kFileHeader + headerSize) return true;

    const bool core = headerSize == kCoreHeader;
    // Any other header holds at least the 32-bit width and height, planes, bits per pixel
    // and compression that are read below.
    if (!core && (headerSize < kInfoFields || bytes.size() < kFileHeader + kInfoFields))
        return true;
    const std::uint64_t pixelsAt = littleEndian(bytes, 10, 4);
    const std::uint64_t width = core ? littleEndian(bytes, 18, 2) : littleEndian(bytes, 18, 4);
    const std::int64_t height = core ? static_cast<std::int16_t>(littleEndian(bytes, 20, 2))
                                     : static_cast<std::int32_t>(littleEndian(bytes, 22, 4));
    const std::uint64_t bitsPerPixel = littleEndian(bytes, core ? 24 : 28, 2);
    const std::uint32_t compression = core ? kRgb : littleEndian(bytes, 30, 4);
    if (compression != kRgb && compression != kBitFields) return pixelsAt >= bytes.size();

    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 units,
    // so 16 bytes.
    const std::uint64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    // A negative height marks rows stored top down; their number is its magnitude.
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    // Ending exactly at the last byte is complete: pixels at 54 with two rows of 16 bytes need 86
    // bytes.
    return pixelsAt + rowBytes * rows > bytes.size();
}

}  // namespace velkaro::runtime
