// SPDX-License-Identifier: MIT
#include "runtime/widgets/pictures/picture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/failure.h"
#include "helpers.h"
#include "runtime/widgets/pictures/picture_loader.h"
#include "runtime/widgets/pictures/qt_picture.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::TempDir;

// The cache is checked for when it hands back a kept picture and when it has the file decoded
// again. The evidence is the decode counter, the identity of the returned picture and its width,
// so the PNG files are written in sizes that tell them apart. Each test has its own directory,
// decoder and cache, so that the counts start afresh.
std::string png(int width, int height) {
    return velkaro::testing::encoded(width, height, "PNG");
}

// Gives 0 when the load succeeds, so a failure that does not come shows up as a mismatch with the
// expected number. Exceptions of other types pass through and fail the test.
int failureNumber(PictureCache& cache, const std::string& path) {
    try {
        cache.load(path);
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

TEST(PictureCacheTest, APictureIsDecodedOnceWhileItsFileStaysAsItWas) {
    TempDir dir;
    const std::string path = dir.write("flag.png", png(4, 3));
    QtPictureLoader decoder;
    PictureCache cache(decoder);
    const host::PicturePtr first = cache.load(path);
    // Compares the pointers: the second load must return the same picture object, not an equal one
    // decoded anew.
    EXPECT_EQ(cache.load(path), first);
    EXPECT_EQ(cache.decodes(), 1u);
    EXPECT_EQ(first->width(), 4 * QtPicture::kTwipsPerPixel);
}

TEST(PictureCacheTest, AReplacedFileIsDecodedAnew) {
    TempDir dir;
    const std::string path = dir.write("flag.png", png(4, 3));
    QtPictureLoader decoder;
    PictureCache cache(decoder);
    cache.load(path);
    // Renamed over the old one, as an installation replaces a file.
    std::filesystem::rename(dir.write("new.png", png(6, 5)), path);
    // A width of 6 pixels can come only from the new file; the picture kept for this path was 4
    // wide.
    EXPECT_EQ(cache.load(path)->width(), 6 * QtPicture::kTwipsPerPixel);
    EXPECT_EQ(cache.decodes(), 2u);
}

TEST(PictureCacheTest, AFileRewrittenInPlaceIsDecodedAnew) {
    TempDir dir;
    const std::string path = dir.write("flag.png", png(4, 3));
    QtPictureLoader decoder;
    PictureCache cache(decoder);
    const host::PicturePtr first = cache.load(path);
    dir.write("flag.png", png(8, 3));
    const host::PicturePtr changed = cache.load(path);
    EXPECT_NE(changed, first);
    EXPECT_EQ(dynamic_cast<const QtPicture&>(*changed).image().width(), 8);
}

TEST(PictureCacheTest, AFileThatWentMissingOrWasDamagedFailsAsWithoutTheCache) {
    TempDir dir;
    const std::string path = dir.write("flag.png", png(4, 3));
    QtPictureLoader decoder;
    PictureCache cache(decoder);
    cache.load(path);
    // The path has been loaded once by now, so a kept picture could hide that the file is gone.
    std::filesystem::remove(path);
    EXPECT_EQ(failureNumber(cache, path), 53);
    dir.write("flag.png", "not a picture");
    EXPECT_EQ(failureNumber(cache, path), 481);
    EXPECT_EQ(failureNumber(cache, path), 481);  // a failure is never kept
    // One good load, one of the missing file and two of the damaged one: attempts that fail are
    // counted too.
    EXPECT_EQ(cache.decodes(), 4u);
}

TEST(PictureCacheTest, BeyondItsCapacityItLetsGoAndDecodesAgain) {
    TempDir dir;
    QtPictureLoader decoder;
    PictureCache cache(decoder, 2);
    const std::string a = dir.write("a.png", png(1, 1)), b = dir.write("b.png", png(1, 1)),
                      c = dir.write("c.png", png(1, 1));
    // With room for two pictures, loading c pushes out a, the oldest, so the fourth load decodes
    // again and the count is 4.
    for (const std::string& path : {a, b, c, a}) cache.load(path);
    EXPECT_EQ(cache.decodes(), 4u);
    // Now a is held again, so the count stays at 4.
    cache.load(a);
    EXPECT_EQ(cache.decodes(), 4u);
}

}  // namespace
}  // namespace velkaro::runtime
