// SPDX-License-Identifier: MIT
#pragma once
// Drawing pieces that the controls share: the host's colours in Qt, the picture of a
// loaded picture file, and the raised and sunken edges of the panel's 3D look.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTextOption>
#include <optional>

#include "base/variant.h"
#include "host/picture.h"

namespace velkaro::runtime {

// The host's colour (R + 256 G + 65536 B) as a Qt colour.
QColor qtColour(Colour colour);

// The pixels of a picture made by the runtime's picture loader; nullptr for no picture or
// one that the loader did not make.
const QImage* pictureImage(const host::PicturePtr& picture);

// The full path of the file a picture was loaded from, "" for no picture.
std::string picturePath(const host::PicturePtr& picture);

enum class Edge { Raised, Sunken };
// A 3D edge `thickness` pixels wide just inside `rect`: light top and left, dark bottom and
// right when raised, the other way round when sunken.
void drawEdge(QPainter& painter, const QRect& rect, Edge edge, int thickness = 2);

// Fills a frame `thickness` pixels wide along the inside of `area` in `colour`.
void fillFrame(QPainter& painter, const QRect& area, int thickness, const QColor& colour);

// Draws `image` centred in `area`, scaled down (never up) to fit.
void drawCentred(QPainter& painter, const QRect& area, const QImage& image);

// Draws `text` in the painter's font and `colour` as drawText() does with `flags` or
// `option`, readable on `background`: where the colour falls short of WCAG's 4.5:1 on it,
// the text stands on a halo of its own (palette::haloFor), wide enough to count as its
// background.
void drawLegibleText(QPainter& painter, const QRectF& area, int flags, const QString& text,
                     const QColor& colour, const QColor& background);
void drawLegibleText(QPainter& painter, const QRectF& area, const QString& text,
                     const QTextOption& option, const QColor& colour, const QColor& background);

// A caption under a picture takes the lines its words need, two at most, in the width of
// its key's face; whether `caption` fits so in `font`. A word is never broken.
bool captionFits(const QFont& font, int width, const QString& caption);

// The face of a key: its picture centred above its caption, or whichever of the two it
// has centred alone, the caption in the painter's font and `textColour`, legible on
// `background` (none for a key that a press does not reach, which WCAG exempts). A caption
// under a picture that does not fit (captionFits) is drawn in a smaller size of that font,
// so that none is cut off on a narrow screen; the picture takes the room left above it.
void drawKeyFace(QPainter& painter, const QRect& area, const QImage* picture,
                 const QString& caption, const QColor& textColour,
                 std::optional<QColor> background);

}  // namespace velkaro::runtime
