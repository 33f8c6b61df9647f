// SPDX-License-Identifier: MIT
#pragma once
// The OK and ESC pictures of footer keys 10 and 11 ("Standard\OK.wmf", "Standard\ESC.wmf"):
// placeable metafiles without a screen width in their names, since they scale freely.

#include <QByteArray>

namespace velkaro::demo {

// A green check mark, 64 x 64 pixels at 96 dots per inch.
QByteArray okMetafile();
// A red cross of the same size.
QByteArray escMetafile();

}  // namespace velkaro::demo
