// SPDX-License-Identifier: MIT
// Project pictures and file names.

#include "common/project_files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "../support/runtime_fixture.h"

namespace velkaro {
namespace {

// Checks how project files are found and what the user is told when that fails. Each test writes
// its files into the fixture's project directory, calls LadeBild or HoleDateiNamen with a
// backslash path, and looks at the messages the environment recorded. A missing file gives an
// empty result and a message, not an error report.
class PicturesTest : public testing::RuntimeFixture {
  protected:
    // Encodes the picture in memory, so the tests need no image files of their own. The string is
    // a byte container here and may hold zero bytes.
    std::string png(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    }
};

TEST_F(PicturesTest, AnExistingPictureLoadsWithoutMessage) {
    writeProjectFile("Standard/flag_3_1024.png", png(51, 32));
    // The name differs from the written file in letter case and in its separator; both must still
    // lead to the same file.
    host::PicturePtr picture = LadeBild("standard\\FLAG_3_1024.png");
    ASSERT_NE(picture, nullptr);
    // Sizes are reported at 15 units a pixel, so 51 pixels give 765.
    EXPECT_EQ(picture->width(), 51 * 15);
    EXPECT_EQ(picture->height(), 32 * 15);
    EXPECT_TRUE(env().takeMessages().empty());
    EXPECT_TRUE(env().takeErrors().empty());
}

TEST_F(PicturesTest, AMissingOrCorruptPictureGivesOneMessageNamingTheFullPath) {
    // Begins like a GIF but ends after one more byte: the file is found, yet cannot be decoded.
    writeProjectFile("Standard/broken.gif", "GIF89a\x01");
    for (const char* name : {"Standard\\missing_1024.gif", "Standard\\broken.gif"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LadeBild(name), nullptr);
        // Taking the messages also empties the record, so the second name is counted on its own.
        const auto messages = env().takeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Picture '" + env().fullPath(name) + "' can not be loaded !");
    }
    EXPECT_TRUE(env().takeErrors().empty());
}

TEST_F(PicturesTest, HoleDateiNamenFindsAFileOrSaysItIsMissing) {
    const std::string path = writeProjectFile("Velkaro/Velkaro.mdb", "x");
    EXPECT_EQ(HoleDateiNamen("Velkaro\\Velkaro.mdb"), path);
    EXPECT_TRUE(env().takeMessages().empty());

    EXPECT_EQ(HoleDateiNamen("Program\\Panvex.mdb"), "");
    const auto messages = env().takeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "File '" + env().fullPath("Program\\Panvex.mdb") + "' can not be loaded !");

    EXPECT_EQ(HoleDateiNamen("Velkaro"), "");  // a directory is no normal file
}

TEST_F(PicturesTest, TheModuleNameIsTheComponentLibrarysName) {
    EXPECT_EQ(HoleOCXNamen(), "Velkaro");
}

}  // namespace
}  // namespace velkaro
