// SPDX-License-Identifier: MIT
// The GIF encoder's files read back through Qt's GIF reader with the pixels they were given.

#include "make-demo-project/gif_writer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace velkaro::demo {
namespace {

QImage decode(const QByteArray& gif) {
    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage picture(int width, int height, const std::function<QRgb(int, int)>& pixel) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, pixel(x, y));
    }
    return image;
}

// A fixed pseudo-random sequence, so that the pictures are the same on every run.
std::uint32_t scramble(std::uint32_t n) {
    n ^= n >> 16;
    n *= 0x7feb352d;
    n ^= n >> 15;
    n *= 0x846ca68b;
    return n ^ (n >> 16);
}

QRgb paletteColour(std::uint32_t n) {
    return qRgb(n & 0xff, (n * 7) & 0xff, (n * 13) & 0xff);
}

struct LosslessCase {
    std::string name;
    QImage image;
};

TEST(GifWriter, PicturesOfUpTo256ColoursReadBackExactly) {
    const LosslessCase cases[] = {
        {"one pixel", picture(1, 1, [](int, int) { return qRgb(192, 192, 192); })},
        {"one colour", picture(64, 40, [](int, int) { return qRgb(192, 192, 192); })},
        {"two colours in stripes",
         picture(37, 23, [](int x, int) { return x % 3 ? qRgb(0, 0, 0) : qRgb(255, 206, 0); })},
        // Random pixels fill the 4096-code table many times over: the encoder must clear it
        // and shrink the code width again exactly as the decoder does.
        {"256 colours at random",
         picture(300, 300,
                 [](int x, int y) { return paletteColour(scramble(y * 300 + x) % 256); })},
        {"long runs of one colour",
         picture(400, 200, [](int x, int y) { return paletteColour((x / 50 + y / 40) % 17); })},
    };
    for (const LosslessCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage decoded = decode(encodeGif(c.image));
        ASSERT_EQ(decoded.size(), c.image.size());
        for (int y = 0; y < c.image.height(); ++y) {
            for (int x = 0; x < c.image.width(); ++x) {
                ASSERT_EQ(decoded.pixel(x, y), c.image.pixel(x, y)) << "at " << x << "," << y;
            }
        }
    }
}

TEST(GifWriter, AlphaBelowHalfBecomesTransparentAndTheRestOpaque) {
    const QImage image = picture(10, 10, [](int x, int) {
        return x < 5 ? qRgba(200, 30, 30, 127) : qRgba(30, 70, 150, 128);
    });
    const QImage decoded = decode(encodeGif(image));
    EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 0);
    EXPECT_EQ(decoded.pixel(9, 9), qRgb(30, 70, 150));
}

int distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

TEST(GifWriter, MoreThan256ColoursKeepTheFrequentOnesAndMapTheRestToTheNearest) {
    // A grey field and a red block, and a row of 300 colours that appear once each.
    const QImage image = picture(300, 100, [](int x, int y) {
        if (y == 0) return qRgb(x * 255 / 299, x % 2 ? 40 : 0, 0);
        return y < 50 ? qRgb(192, 192, 192) : qRgb(220, 0, 0);
    });
    const QImage decoded = decode(encodeGif(image));
    EXPECT_EQ(decoded.pixel(10, 20), qRgb(192, 192, 192));
    EXPECT_EQ(decoded.pixel(10, 80), qRgb(220, 0, 0));

    // Every colour kept appears unchanged at its own pixels, so the decoded colours are the
    // palette; each pixel must have got the palette colour nearest to its own.
    std::set<QRgb> palette;
    for (int y = 0; y < decoded.height(); ++y) {
        for (int x = 0; x < decoded.width(); ++x) palette.insert(decoded.pixel(x, y));
    }
    EXPECT_LE(palette.size(), 256u);
    for (int x = 0; x < image.width(); ++x) {
        const QRgb original = image.pixel(x, 0);
        int best = distance(original, *palette.begin());
        for (const QRgb colour : palette) best = std::min(best, distance(original, colour));
        EXPECT_EQ(distance(original, decoded.pixel(x, 0)), best) << "at " << x;
    }
}

TEST(GifWriter, SamePixelsGiveTheSameFile) {
    const auto make = [] {
        return picture(50, 50,
                       [](int x, int y) { return paletteColour(scramble(x + 50 * y) % 40); });
    };
    EXPECT_EQ(encodeGif(make()), encodeGif(make()));
}

}  // namespace
}  // namespace velkaro::demo
