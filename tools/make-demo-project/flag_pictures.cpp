// SPDX-License-Identifier: MIT
#include "make-demo-project/flag_pictures.h"

#include <QPolygonF>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "make-demo-project/design_canvas.h"

namespace velkaro::demo {
namespace {

// Paints small national flags from a number and a screen width. The number selects a case that
// paints the field with a few shared shapes (weighted stripes, crosses, a disc) or with a routine
// of its own, in units of a 64 x 40 design that the canvas scales. The frame is added afterwards
// in real pixels, and the result is then made opaque. Later shapes cover earlier ones, so the
// order of the calls within a flag decides what is seen.
constexpr QSize kFlagSize{64, 40};
const QColor kNeutral(192, 192, 192);
const QColor kBorder(64, 64, 64);
const QColor kWhite(255, 255, 255);

// One band of a striped flag. The weight is its share relative to the other bands, not a size in
// pixels; left out, it is 1, which gives equal bands.
struct Stripe {
    QColor colour;
    int weight = 1;
};

// Stripes are filled without antialiasing so that their edges fall on whole pixels.
void fill(QPainter& p, const QRectF& area, QColor colour) {
    // Saving and restoring brings antialiasing back for slanted and round shapes drawn later, such
    // as a triangle or a disc.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(area, colour);
    p.restore();
}

// Qt::Horizontal gives bands that run from left to right and are stacked downwards; Qt::Vertical
// gives upright bands from left to right. The weights must not add up to zero, because each extent
// is divided by their sum.
void stripes(QPainter& p, Qt::Orientation across, const std::vector<Stripe>& list) {
    const int total = std::accumulate(list.begin(), list.end(), 0,
                                      [](int sum, const Stripe& s) { return sum + s.weight; });
    const double length = across == Qt::Horizontal ? kFlagSize.height() : kFlagSize.width();
    double at = 0;
    for (const Stripe& s : list) {
        // Weights 1, 2, 1 over a height of 40 give extents of 10, 20 and 10. The arithmetic is in
        // double, so three equal bands are 13.33 units each and the last one still ends at the
        // edge.
        const double extent = length * s.weight / total;
        fill(p,
             across == Qt::Horizontal ? QRectF(0, at, kFlagSize.width(), extent)
                                      : QRectF(at, 0, extent, kFlagSize.height()),
             s.colour);
        at += extent;
    }
}

// A cross of bands `width` wide whose centre lines cross at (x, y).
void cross(QPainter& p, double x, double y, double width, QColor colour) {
    fill(p, QRectF(x - width / 2, 0, width, kFlagSize.height()), colour);
    fill(p, QRectF(0, y - width / 2, kFlagSize.width(), width), colour);
}

void unitedKingdom(QPainter& p) {
    fill(p, QRectF(QPointF(0, 0), kFlagSize), QColor(1, 33, 105));
    // The clip and the pen set below are for the diagonals; restoring drops both before the
    // upright cross is painted.
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), kFlagSize));
    // The wide white pass has to come first: the 2.5 wide red line then leaves 2.75 of white
    // showing on either side of it.
    for (const auto& [colour, width] :
         {std::pair{kWhite, 8.0}, std::pair{QColor(200, 16, 46), 2.5}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        // The ends lie outside the field so that the flat caps leave no gaps in the corners. The
        // slope is 45 / 72 = 0.625, the same as 40 / 64, so the line still passes exactly through
        // (0, 0) and (64, 40).
        p.drawLine(QPointF(-4, -2.5), QPointF(68, 42.5));
        p.drawLine(QPointF(-4, 42.5), QPointF(68, -2.5));
    }
    p.restore();
    // The upright cross covers the middle of the diagonals. Red 7 wide on white 12 wide leaves a
    // white edge of 2.5 on both sides.
    cross(p, 32, 20, 12, kWhite);
    cross(p, 32, 20, 7, QColor(200, 16, 46));
}

void czechRepublic(QPainter& p) {
    stripes(p, Qt::Horizontal, {{kWhite}, {QColor(215, 20, 26)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(17, 69, 126));
    // The triangle comes after the stripes because it covers their left ends; its tip is the
    // centre of the flag.
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(32, 20), QPointF(0, 40)}));
}

// A Nordic cross: bands of `outer` and, inside them, of `inner`, crossing left of centre.
void nordicCross(QPainter& p, QColor field, QColor outer, QColor inner) {
    fill(p, QRectF(QPointF(0, 0), kFlagSize), field);
    // The inner band, 4 wide, leaves 3 units of the outer one visible on either side. Passing the
    // same colour twice therefore gives a plain cross 10 wide.
    cross(p, 24, 20, 10, outer);
    cross(p, 24, 20, 4, inner);
}

void disc(QPainter& p, QColor field, QColor colour) {
    fill(p, QRectF(QPointF(0, 0), kFlagSize), field);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(32, 20), 12, 12);
}

void switzerland(QPainter& p) {
    fill(p, QRectF(QPointF(0, 0), kFlagSize), QColor(218, 41, 28));
    // cross() would run its bands to the edges of the field, so the two arms are filled directly.
    // Both are 24 long and 8 wide and centred on (32, 20).
    fill(p, QRectF(28, 8, 8, 24), kWhite);
    fill(p, QRectF(20, 16, 24, 8), kWhite);
}

// Paints the whole field for one flag number. The cases must stay in step with the numbering in
// the header and with kFlagCount; a number without a case throws, and the exception passes through
// drawScaled to the caller.
void drawFlag(QPainter& p, int number) {
    switch (number) {
        case 1:  // Germany
            stripes(p, Qt::Horizontal,
                    {{QColor(0, 0, 0)}, {QColor(221, 0, 0)}, {QColor(255, 206, 0)}});
            break;
        case 2:
            unitedKingdom(p);
            break;
        case 3:  // France
            stripes(p, Qt::Vertical, {{QColor(0, 35, 149)}, {kWhite}, {QColor(237, 41, 57)}});
            break;
        case 4:  // Spain
            stripes(p, Qt::Horizontal,
                    {{QColor(170, 21, 27)}, {QColor(241, 191, 0), 2}, {QColor(170, 21, 27)}});
            break;
        case 5:  // Arabic: a green field with a white band
            stripes(p, Qt::Horizontal,
                    {{QColor(0, 110, 60), 3}, {kWhite}, {QColor(0, 110, 60), 3}});
            break;
        case 6:  // Italy
            stripes(p, Qt::Vertical, {{QColor(0, 146, 70)}, {kWhite}, {QColor(206, 43, 55)}});
            break;
        case 7:  // Netherlands
            stripes(p, Qt::Horizontal, {{QColor(174, 28, 40)}, {kWhite}, {QColor(33, 70, 139)}});
            break;
        case 8:  // Austria
            stripes(p, Qt::Horizontal, {{QColor(200, 16, 46)}, {kWhite}, {QColor(200, 16, 46)}});
            break;
        case 9:  // Poland
            stripes(p, Qt::Horizontal, {{kWhite}, {QColor(220, 20, 60)}});
            break;
        case 10:  // Sweden
            fill(p, QRectF(QPointF(0, 0), kFlagSize), QColor(0, 106, 167));
            cross(p, 24, 20, 8, QColor(254, 204, 0));
            break;
        case 11:
            czechRepublic(p);
            break;
        case 12:  // Denmark
            fill(p, QRectF(QPointF(0, 0), kFlagSize), QColor(200, 16, 46));
            cross(p, 23, 20, 6, kWhite);
            break;
        case 13:  // Belgium
            stripes(p, Qt::Vertical,
                    {{QColor(0, 0, 0)}, {QColor(253, 218, 36)}, {QColor(239, 51, 64)}});
            break;
        case 14:  // Ireland
            stripes(p, Qt::Vertical, {{QColor(22, 155, 98)}, {kWhite}, {QColor(255, 136, 62)}});
            break;
        case 15:  // Hungary
            stripes(p, Qt::Horizontal, {{QColor(206, 41, 57)}, {kWhite}, {QColor(71, 112, 80)}});
            break;
        case 16:  // Romania
            stripes(p, Qt::Vertical,
                    {{QColor(0, 43, 127)}, {QColor(252, 209, 22)}, {QColor(206, 17, 38)}});
            break;
        case 17:  // Bulgaria
            stripes(p, Qt::Horizontal, {{kWhite}, {QColor(0, 150, 110)}, {QColor(214, 38, 18)}});
            break;
        case 18:  // Lithuania
            stripes(p, Qt::Horizontal,
                    {{QColor(253, 185, 19)}, {QColor(0, 106, 68)}, {QColor(193, 39, 45)}});
            break;
        case 19:  // Estonia
            stripes(p, Qt::Horizontal, {{QColor(0, 114, 206)}, {QColor(0, 0, 0)}, {kWhite}});
            break;
        case 20:  // Russia
            stripes(p, Qt::Horizontal, {{kWhite}, {QColor(0, 57, 166)}, {QColor(213, 43, 30)}});
            break;
        case 21:  // Ukraine
            stripes(p, Qt::Horizontal, {{QColor(0, 87, 183)}, {QColor(255, 215, 0)}});
            break;
        case 22:  // Finland
            nordicCross(p, kWhite, QColor(0, 47, 108), QColor(0, 47, 108));
            break;
        case 23:  // Norway
            nordicCross(p, QColor(186, 12, 47), kWhite, QColor(0, 32, 91));
            break;
        case 24:  // Portugal
            // Weights 2 and 3 split the width of 64 into 25.6 and 38.4 units.
            stripes(p, Qt::Vertical, {{QColor(0, 102, 0), 2}, {QColor(255, 0, 0), 3}});
            break;
        case 25:
            switzerland(p);
            break;
        case 26:  // Japan
            disc(p, kWhite, QColor(188, 0, 45));
            break;
        case 27:  // Luxembourg
            stripes(p, Qt::Horizontal, {{QColor(237, 41, 57)}, {kWhite}, {QColor(0, 161, 222)}});
            break;
        case 28:  // Latvia
            stripes(p, Qt::Horizontal,
                    {{QColor(158, 48, 57), 2}, {kWhite}, {QColor(158, 48, 57), 2}});
            break;
        case 29:  // Iceland
            nordicCross(p, QColor(2, 82, 156), kWhite, QColor(220, 30, 53));
            break;
        case 30:  // Indonesia
            stripes(p, Qt::Horizontal, {{QColor(206, 17, 38)}, {kWhite}});
            break;
        default:
            throw std::out_of_range("no flag number " + std::to_string(number));
    }
}

// A one-pixel frame on the picture's edge at every screen width.
void border(QImage& image) {
    QPainter p(&image);
    // A pen of width 0 is cosmetic: it stays one device pixel wide whatever the scale. This
    // painter is also unscaled, so the coordinates below are real pixels.
    p.setPen(QPen(kBorder, 0));
    // Qt draws the right and bottom lines of an outline at x + width and y + height, so without
    // the - 1 they would fall outside the image.
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
}

}  // namespace

// The border must follow drawScaled, since a frame drawn inside the callback would be in design
// units. The conversion to RGB32 comes last and drops the alpha channel.
QImage flagPicture(int number, int screenWidth) {
    QImage image = drawScaled(kFlagSize, screenWidth, [&](QPainter& p) { drawFlag(p, number); });
    border(image);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage emptyFlagPicture(int screenWidth) {
    // Nothing is drawn, so the background colour is the whole picture; it gets no border and stays
    // ARGB32.
    return drawScaled(
        kFlagSize, screenWidth, [](QPainter&) {}, kNeutral);
}

}  // namespace velkaro::demo
