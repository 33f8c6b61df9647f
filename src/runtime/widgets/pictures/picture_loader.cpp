// SPDX-License-Identifier: MIT
#include "runtime/widgets/pictures/picture_loader.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <memory>
#include <optional>
#include <string>

#include "base/failure.h"
#include "runtime/core/file_system.h"
#include "runtime/widgets/pictures/bitmap_check.h"
#include "runtime/widgets/pictures/metafile_header.h"
#include "runtime/widgets/pictures/metafile_renderer.h"
#include "runtime/widgets/pictures/qt_picture.h"

namespace velkaro::runtime {

namespace {

// The file's bytes, read as project files are read: a file over the bound is refused
// unread (7), one that cannot be read is no picture (481).
std::string readAll(const std::string& path) {
    std::optional<std::string> bytes;
    try {
        bytes = PosixFileSystem(QtPictureLoader::kMaxFileBytes).readFile(path);
    } catch (const Failure& failure) {
        if (failure.number == 7) throw;
        throw failures::invalidPicture();
    }
    if (!bytes) throw failures::fileNotFound();
    return *bytes;
}

QImage decodeImage(const std::string& bytes) {
    if (isTruncatedBitmap(bytes)) throw failures::invalidPicture();
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);  // no format given: the content decides
    QImage image = reader.read();
    if (image.isNull()) throw failures::invalidPicture();
    return image;
}

}  // namespace

host::PicturePtr QtPictureLoader::load(const std::string& fullPath) {
    struct stat file {};
    if (::stat(fullPath.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        throw failures::fileNotFound();
    const std::string bytes = readAll(fullPath);
    QImage image = looksLikeMetafile(bytes) ? renderMetafile(bytes) : decodeImage(bytes);
    return std::make_shared<QtPicture>(std::move(image), fullPath);
}

}  // namespace velkaro::runtime
