// SPDX-License-Identifier: MIT
#include "make-demo-project/gif_writer.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace velkaro::demo {
namespace {

// Turns an image into the bytes of a single-frame GIF file. The pixels are first reduced to a
// palette and one index per pixel, then the indices are compressed with LZW into a bit stream, and
// finally headers, colour table and data blocks are put together in the order the format demands.
// The palette size fixes the width of the first codes, so indexing has to be finished before
// compression starts. Ordered counting and stable sorting make equal pixels give equal bytes.
constexpr int kMaxCodes = 4096;  // codes are at most 12 bits wide

// An image as palette indices. The transparent index, if there is one, equals palette.size(), so
// the palette may then hold at most 255 colours for every index to fit in a byte.
struct IndexedPicture {
    std::vector<QRgb> palette;         // opaque colours, most frequent first
    int transparentIndex = -1;         // index after the colours, or -1
    std::vector<std::uint8_t> pixels;  // row by row
};

bool isTransparent(QRgb pixel) {
    return qAlpha(pixel) < 128;
}

// Squared distance in RGB. It is only compared, so no root is needed, and its maximum of 3 * 255 *
// 255 = 195075 fits an int.
int distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

IndexedPicture toIndexed(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, int> counts;  // ordered, so that ties break the same way on every run
    bool hasTransparency = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (isTransparent(row[x])) {
                hasTransparency = true;
            } else {
                // Forcing the alpha to opaque counts pixels that differ only in alpha as one
                // colour.
                ++counts[row[x] | 0xff000000u];
            }
        }
    }

    std::vector<std::pair<QRgb, int>> byFrequency(counts.begin(), counts.end());
    // The stable sort keeps colours of equal frequency in the order of the map, so the cut-off
    // below does not vary between runs.
    std::stable_sort(byFrequency.begin(), byFrequency.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const std::size_t room = hasTransparency ? 255 : 256;
    IndexedPicture result;
    for (std::size_t i = 0; i < std::min(room, byFrequency.size()); ++i) {
        result.palette.push_back(byFrequency[i].first);
    }
    if (hasTransparency) result.transparentIndex = static_cast<int>(result.palette.size());

    std::unordered_map<QRgb, std::uint8_t> indexOf;
    for (std::size_t i = 0; i < result.palette.size(); ++i) {
        indexOf[result.palette[i]] = static_cast<std::uint8_t>(i);
    }
    // The strict comparison lets the lower index win a tie, which is the more frequent colour. It
    // is called for opaque pixels, so the palette has at least one entry.
    auto nearest = [&](QRgb colour) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < result.palette.size(); ++i) {
            if (distance(colour, result.palette[i]) < distance(colour, result.palette[best])) {
                best = i;
            }
        }
        return static_cast<std::uint8_t>(best);
    };

    result.pixels.reserve(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (isTransparent(row[x])) {
                result.pixels.push_back(static_cast<std::uint8_t>(result.transparentIndex));
                continue;
            }
            const QRgb colour = row[x] | 0xff000000u;
            auto found = indexOf.find(colour);
            // A colour outside the palette is searched for once; emplace remembers the answer for
            // its later pixels.
            if (found == indexOf.end()) found = indexOf.emplace(colour, nearest(colour)).first;
            result.pixels.push_back(found->second);
        }
    }
    return result;
}

// Packs variable-width codes least significant bit first, as GIF wants them.
class CodeStream {
  public:
    // Fewer than 8 bits remain between calls and a code adds at most 12, so 32 bits are ample.
    // Codes 4, 1 and 6 of 3 bits each make 396 (0x18c): the byte 0x8c goes out and one bit, 1,
    // waits.
    void put(int code, int width) {
        pending_ |= static_cast<std::uint32_t>(code) << pendingBits_;
        pendingBits_ += width;
        while (pendingBits_ >= 8) {
            bytes_.push_back(static_cast<char>(pending_ & 0xff));
            pending_ >>= 8;
            pendingBits_ -= 8;
        }
    }
    QByteArray finish() {
        // The last, partly filled byte is padded with zero bits.
        if (pendingBits_ > 0) bytes_.push_back(static_cast<char>(pending_ & 0xff));
        pending_ = 0;
        pendingBits_ = 0;
        return bytes_;
    }

  private:
    QByteArray bytes_;
    std::uint32_t pending_ = 0;
    int pendingBits_ = 0;
};

// LZW as GIF defines it: a clear code first, the code width growing with the table as the
// decoder's does (one entry behind the encoder), a clear code when the table is full.
QByteArray compress(const std::vector<std::uint8_t>& pixels, int minimumCodeSize) {
    // Codes below clearCode stand for single pixels. For a minimum size of 2, clear is 4, end is
    // 5, the first free code is 6, and codes start 3 bits wide.
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    std::unordered_map<std::uint32_t, int> table;  // (prefix code << 8 | pixel) -> code
    int nextCode = endCode + 1;
    int width = minimumCodeSize + 1;
    CodeStream out;

    // Writes a code and counts the table entry that goes with it. The width grows after writing:
    // from nextCode 6 at 3 bits, the third code takes nextCode to 9, above 8, so the fourth code
    // has 4 bits.
    auto putCode = [&](int code) {
        out.put(code, width);
        if (nextCode < kMaxCodes) {
            ++nextCode;
            if (nextCode > (1 << width) && width < 12) ++width;
        }
    };

    out.put(clearCode, width);
    // An empty picture leaves the prefix at -1, so just the clear and end codes are written.
    int prefix = pixels.empty() ? -1 : pixels.front();
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint32_t key = static_cast<std::uint32_t>(prefix) << 8 | pixels[i];
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        // Tested before putCode, which advances nextCode. The new entry likewise has to be added
        // first, or it would get the wrong number.
        const bool tableFull = nextCode >= kMaxCodes;
        if (!tableFull) table.emplace(key, nextCode);
        putCode(prefix);
        if (tableFull) {
            out.put(clearCode, width);
            table.clear();
            nextCode = endCode + 1;
            width = minimumCodeSize + 1;
        }
        // The pixel that broke the run starts the next one, also after a clear.
        prefix = pixels[i];
    }
    // The last run is still waiting here. Using putCode keeps the width right for the end code.
    if (prefix >= 0) putCode(prefix);
    out.put(endCode, width);
    return out.finish();
}

// Low byte first: 1280 becomes 0x00, 0x05. Higher bits are cut off, so image sides must not exceed
// 65535.
void appendWord(QByteArray& bytes, int value) {
    bytes.push_back(static_cast<char>(value & 0xff));
    bytes.push_back(static_cast<char>((value >> 8) & 0xff));
}

void appendByte(QByteArray& bytes, int value) {
    bytes.push_back(static_cast<char>(value));
}

}  // namespace

QByteArray encodeGif(const QImage& image) {
    const IndexedPicture picture = toIndexed(image);
    const int colours = static_cast<int>(picture.palette.size()) + (picture.transparentIndex >= 0);
    // A colour table holds a power of two of entries, at least 2. Five colours need 3 bits, hence
    // 8 entries, and the unused ones are written as black, as is the transparent one.
    int tableBits = 1;
    while ((1 << tableBits) < colours) ++tableBits;

    QByteArray gif("GIF89a");
    appendWord(gif, image.width());
    appendWord(gif, image.height());
    appendByte(gif, 0x80 | (tableBits - 1) << 4 | (tableBits - 1));  // global colour table
    appendByte(gif, 0);                                              // background colour
    appendByte(gif, 0);                                              // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb colour = i < static_cast<int>(picture.palette.size()) ? picture.palette[i] : 0;
        appendByte(gif, qRed(colour));
        appendByte(gif, qGreen(colour));
        appendByte(gif, qBlue(colour));
    }

    if (picture.transparentIndex >= 0) {
        gif.append("\x21\xf9\x04\x01", 4);  // graphic control extension: transparency on
        appendWord(gif, 0);                 // no delay
        appendByte(gif, picture.transparentIndex);
        appendByte(gif, 0);
    }

    appendByte(gif, 0x2c);  // image descriptor: the whole screen, no local table
    appendWord(gif, 0);
    appendWord(gif, 0);
    appendWord(gif, image.width());
    appendWord(gif, image.height());
    appendByte(gif, 0);

    // GIF does not allow a minimum code size below 2, even for a picture of two colours.
    const int minimumCodeSize = std::max(2, tableBits);
    appendByte(gif, minimumCodeSize);
    const QByteArray data = compress(picture.pixels, minimumCodeSize);
    // Image data is cut into blocks whose length must fit one byte: 600 bytes become 255, 255 and
    // 90. A length of 0 ends the sequence.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype length = std::min<qsizetype>(255, data.size() - at);
        appendByte(gif, static_cast<int>(length));
        gif.append(data.mid(at, length));
    }
    appendByte(gif, 0);     // end of the image data
    appendByte(gif, 0x3b);  // trailer
    return gif;
}

void writeGif(const QImage& image, const QString& path) {
    QFile file(path);
    // flush() forces out what QFile still buffers, so a write error shows up here and not
    // unnoticed on closing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(encodeGif(image)) < 0 || !file.flush()) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
}

}  // namespace velkaro::demo
