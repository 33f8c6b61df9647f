// SPDX-License-Identifier: MIT
#include "runtime/widgets/pictures/picture_loader.h"

#include <gtest/gtest.h>

#include <QImage>

#include "base/failure.h"
#include "helpers.h"
#include "runtime/widgets/pictures/qt_picture.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::dataFile;
using velkaro::testing::encoded;
using velkaro::testing::TempDir;
namespace wmf = velkaro::testing::wmf;

// A 1 x 1 GIF (Qt writes no GIF).
const std::string kGif(
    "GIF89a\1\0\1\0\x80\0\0\0\0\0\xff\xff\xff!\xf9\4\1\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;", 43);

// Uses a new loader for each call, so nothing is carried over from one file to the next. It gives
// 0 when the load succeeds, and only a Failure is turned into a number.
int failureNumber(const std::string& path) {
    try {
        QtPictureLoader().load(path);
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

// The cast throws std::bad_cast if the picture is of another class. The result refers into the
// picture, so it may be used only while that picture lives; a temporary one lasts to the end of
// the full expression, long enough to copy its image.
const QtPicture& asQt(const host::PicturePtr& picture) {
    return dynamic_cast<const QtPicture&>(*picture);
}

TEST(PictureLoaderTest, LoadsEachFormatByContentWithItsSizeInTwips) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        int width, height;
    } cases[] = {
        {"bmp", encoded(40, 30, "BMP"), 40, 30},
        {"png", encoded(12, 7, "PNG"), 12, 7},
        {"jpeg", encoded(16, 8, "JPEG"), 16, 8},
        {"gif", kGif, 1, 1},
        // 1440 units per inch: 2880 x 720 units is 2 x 0.5 inch, 192 x 48 pixels at 96 dpi.
        {"placeable wmf", wmf::placeable(2880, 720, 1440, wmf::redRectangle(2880, 720)), 192, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension says bitmap for every one: the content decides.
        const std::string path = dir.write(std::string(c.name) + ".bmp", c.bytes);
        const host::PicturePtr picture = QtPictureLoader().load(path);
        // A twip is 1/1440 inch, so a pixel at 96 dpi is 1440 / 96 = 15 twips: the PNG of 12
        // pixels is 180 wide. The image itself is measured in pixels.
        EXPECT_EQ(picture->width(), c.width * 15.0f);
        EXPECT_EQ(picture->height(), c.height * 15.0f);
        EXPECT_EQ(picture->sourcePath(), path);
        EXPECT_EQ(asQt(picture).image().size(), QSize(c.width, c.height));
    }
}

TEST(PictureLoaderTest, DrawsAMetafileAtItsFrameSize) {
    TempDir dir;
    const std::string path =
        dir.write("Standard/OK.wmf", wmf::placeable(1000, 500, 1000, wmf::redRectangle(1000, 500)));
    // 1000 x 500 units at 1000 per inch make 1 x 0.5 inch, which is 96 x 48 pixels at 96 dpi.
    const QImage image = asQt(QtPictureLoader().load(path)).image();
    EXPECT_EQ(image.size(), QSize(96, 48));
    // The middle of the image. The rectangle fills the frame, so any other colour means that it
    // was not drawn or was scaled wrongly.
    EXPECT_EQ(QColor(image.pixel(48, 24)), QColor(Qt::red));
}

TEST(PictureLoaderTest, DrawsAStandardMetafileAtTwipsScale) {
    TempDir dir;
    // Without the placeable header there is no number of units per inch, so the units count as
    // twips: 1440 x 720 is 1 x 0.5 inch, again 96 x 48 pixels.
    const std::string path = dir.write("plain.wmf", wmf::standard(wmf::redRectangle(1440, 720)));
    const QImage image = asQt(QtPictureLoader().load(path)).image();
    EXPECT_EQ(image.size(), QSize(96, 48));
    EXPECT_EQ(QColor(image.pixel(48, 24)), QColor(Qt::red));
}

TEST(PictureLoaderTest, AMissingFileIs53) {
    TempDir dir;
    EXPECT_EQ(failureNumber((dir.path() / "missing.bmp").string()), 53);
    EXPECT_EQ(failureNumber(dir.path().string()), 53);  // a directory is no picture file
}

TEST(PictureLoaderTest, RefusesDamagedFilesWith481) {
    // The two metafiles ask the metafile library for 2.4 GB and for 16384 x 16384 pixels; the
    // bitmap (found by fuzzing) has an info header too short for its fields.
    for (const char* name :
         {"damaged-record-size.wmf", "truncated-header.wmf", "truncated.bmp", "empty.gif",
          "wmf-maxrecord-2.4GB.wmf", "wmf-frame-16384.wmf", "bitmap-short-info-header.bmp"}) {
        SCOPED_TRACE(name);
        // Running out of memory would surface as another exception, which failureNumber does not
        // catch, so the oversized files too must be refused with a Failure.
        EXPECT_EQ(failureNumber(dataFile(name)), 481);
    }
}

TEST(PictureLoaderTest, RefusesMetafilesWhoseStructureIsBroken) {
    // A sound file from which most cases are made by breaking one thing, so that the refusal can
    // be put down to that one change.
    const std::string good = wmf::placeable(100, 100, 1440, wmf::redRectangle(100, 100));
    // Its header takes 3 words and its four parameters 4 more, 7 in all, which is above the
    // largest record size of 4 words written into the file header below.
    const std::string rectangle = wmf::record(0x041B, {100, 100, 0, 0});
    // Overwrites bytes in place and keeps the length, so later offsets stay valid. The
    // replacements contain zero bytes and are therefore built with an explicit length.
    auto patched = [](std::string bytes, std::size_t at, std::string with) {
        return bytes.replace(at, with.size(), with);
    };
    // The placeable header takes 22 bytes and the standard header 18, so the first record's size
    // is at byte 40. The right edge of the frame is at byte 10 and the units per inch at 14. The
    // end-of-file record is 6 bytes long: cutting 6 removes just that, cutting 10 also reaches
    // into the record before it. The huge frame would be 32000 inches wide, over 3 million pixels
    // at 96 dpi.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut inside a record", good.substr(0, good.size() - 10)},
        {"no end-of-file record", good.substr(0, good.size() - 6)},
        {"record shorter than its header", patched(good, 22 + 18, std::string("\2\0\0\0", 4))},
        {"record longer than the largest", wmf::standard({rectangle, wmf::record(0x0000)})
                                               .replace(12, 4, std::string("\4\0\0\0", 4))},
        {"zero units per inch", patched(good, 14, std::string("\0\0", 2))},
        {"empty frame", patched(good, 10, std::string("\0\0", 2))},
        {"huge frame", wmf::placeable(32000, 32000, 1, wmf::redRectangle(100, 100))},
        {"placeable key only", good.substr(0, 4)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureNumber(dir.write("broken.wmf", c.bytes)), 481);
    }
}

}  // namespace
}  // namespace velkaro::runtime
