// SPDX-License-Identifier: MIT
#include "jet_text.h"

#include <algorithm>

namespace velkaro::jet_writer {

namespace {

constexpr std::size_t kCompressibleLimit = 1024;

std::u32string codePoints(const std::string& utf8) {
    std::u32string points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : lead >> 5 == 0x6  ? 2
                                   : lead >> 4 == 0xe  ? 3
                                   : lead >> 3 == 0x1e ? 4
                                                       : 0;
        if (length == 0 || i + length > utf8.size())
            throw std::invalid_argument("invalid UTF-8 in \"" + utf8 + "\"");
        char32_t point = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if (next >> 6 != 0x2) throw std::invalid_argument("invalid UTF-8 in \"" + utf8 + "\"");
            point = point << 6 | (next & 0x3f);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// CP1252 agrees with Unicode in ASCII and from U+00A0 on; of its own characters in 0x80 to
// 0x9F only the euro sign is needed here.
std::uint8_t cp1252(char32_t point, const std::string& utf8) {
    if (point < 0x80 || (point >= 0xa0 && point <= 0xff)) return static_cast<std::uint8_t>(point);
    if (point == U'€') return 0x80;
    throw std::invalid_argument("\"" + utf8 + "\" holds a character outside CP1252");
}

Bytes ucs2(const std::u32string& points, const std::string& utf8) {
    Bytes bytes;
    for (const char32_t point : points) {
        if (point > 0xffff)
            throw std::invalid_argument("\"" + utf8 + "\" holds a character outside UCS-2");
        append16(bytes, static_cast<std::uint16_t>(point));
    }
    return bytes;
}

Bytes jet3Text(const std::string& utf8) {
    Bytes bytes;
    for (const char32_t point : codePoints(utf8)) bytes.push_back(cp1252(point, utf8));
    return bytes;
}

}  // namespace

Bytes storedText(const PageFormat& format, const std::string& utf8) {
    if (!format.jet4()) return jet3Text(utf8);
    const std::u32string points = codePoints(utf8);
    // Compressed text begins with FF FE; each byte is then a character below U+0100, a zero
    // byte would switch to UCS-2. It is used only where it is shorter, and as in Access only
    // for values of at most 1024 characters.
    const bool compressible =
        points.size() > 2 && points.size() <= kCompressibleLimit &&
        std::all_of(points.begin(), points.end(), [](char32_t p) { return p > 0 && p < 0x100; });
    if (!compressible) return ucs2(points, utf8);
    Bytes bytes = {0xff, 0xfe};
    for (const char32_t point : points) bytes.push_back(static_cast<std::uint8_t>(point));
    return bytes;
}

Bytes storedName(const PageFormat& format, const std::string& utf8) {
    return format.jet4() ? ucs2(codePoints(utf8), utf8) : jet3Text(utf8);
}

std::size_t characterCount(const std::string& utf8) {
    return codePoints(utf8).size();
}

}  // namespace velkaro::jet_writer
