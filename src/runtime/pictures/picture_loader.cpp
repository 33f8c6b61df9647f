/*
 * Turns a file into a picture by reading it whole into memory and letting its bytes choose the
 * decoder. load() first makes sure that a regular file is there, then sends the bytes either to
 * the metafile renderer or to Qt's image reader. Every failure leaves as an exception, so a
 * picture returned holds a decoded image.
 */
#include "runtime/pictures/picture_loader.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/failure.h"
#include "runtime/pictures/bitmap_check.h"
#include "runtime/pictures/metafile_header.h"
#include "runtime/pictures/metafile_renderer.h"
#include "runtime/pictures/qt_picture.h"

namespace velkaro::runtime {

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw failures::invalidPicture();
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw failures::invalidPicture();
    return bytes;
}

QImage decodeImage(const std::string& bytes) {
    if (isTruncatedBitmap(bytes)) throw failures::invalidPicture();
    // fromRawData() does not copy: `bytes` has to outlive the buffer and the reader, which it does
    // as all of them end with this function.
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
    // stat() follows symbolic links, so a link to a picture loads, while a directory or a device
    // counts as not found.
    if (::stat(fullPath.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        throw failures::fileNotFound();
    const std::string bytes = readAll(fullPath);
    QImage image = looksLikeMetafile(bytes) ? renderMetafile(bytes) : decodeImage(bytes);
    return std::make_shared<QtPicture>(std::move(image), fullPath);
}

}  // namespace velkaro::runtime
