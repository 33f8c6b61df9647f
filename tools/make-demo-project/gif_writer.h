// SPDX-License-Identifier: MIT
#pragma once
// A small GIF89a encoder (Qt reads GIF but cannot write it): one frame, one global colour
// table of up to 256 colours, LZW-compressed pixel data.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace velkaro::demo {

// Encodes `image` as a GIF89a file. Pixels whose alpha is below 128 become the transparent
// colour; all others keep their colour and lose their alpha. A picture of more than 256
// colours (255 with transparency) keeps its most frequent colours exactly and maps every
// other colour to the nearest kept one. The result depends only on the pixels.
QByteArray encodeGif(const QImage& image);

// Writes encodeGif(image) to `path`. Throws std::runtime_error when the file cannot be written.
void writeGif(const QImage& image, const QString& path);

}  // namespace velkaro::demo
