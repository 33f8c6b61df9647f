// SPDX-License-Identifier: MIT
#include "make-demo-project/page_pictures.h"

#include <QLinearGradient>
#include <QPolygonF>

#include "make-demo-project/design_canvas.h"

namespace velkaro::demo {
namespace {

// Paints each picture in the coordinates of the 1280-pixel design: a function hands drawScaled its
// design size, the wanted screen width and a lambda that does the painting. Shapes drawn later
// cover earlier ones, so the order of the calls matters, and pen and brush stay as last set until
// the next change.
constexpr QSize kPageSize{1280, 1024};
constexpr QSize kSymbolSize{68, 48};
constexpr QSize kPoleSize{16, 105};
const QColor kOutline(40, 40, 40);

QPen outlinePen(double width = 1.5) {
    return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The speech bubble that both language symbols carry, with three dots for speech.
void speechBubble(QPainter& p, const QRectF& bubble) {
    QPainterPath path;
    path.addEllipse(bubble);
    const QPointF tail = bubble.bottomLeft() + QPointF(2, 6);
    // For the bubble at (34, 2), 32 by 22, the tail runs from (42, 20.3) to its tip at (36, 30)
    // and back to (50, 21.8). Both ends at the body lie inside the ellipse, so no gap opens.
    path.addPolygon(QPolygonF({bubble.center() + QPointF(-bubble.width() / 4, bubble.height() / 3),
                               tail, bubble.center() + QPointF(0, bubble.height() / 2.5)}));
    p.setPen(outlinePen());
    p.setBrush(Qt::white);
    // simplified() merges ellipse and tail into one outline; without it the ellipse's edge would
    // be drawn across the tail.
    p.drawPath(path.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 70));
    for (int dot = -1; dot <= 1; ++dot) {
        p.drawEllipse(bubble.center() + QPointF(dot * bubble.width() / 4.5, 0), 2, 2);
    }
}

}  // namespace

QImage serviceBackground(int screenWidth) {
    QImage image = drawScaled(kPageSize, screenWidth, [](QPainter& p) {
        QLinearGradient shade(0, 0, 0, kPageSize.height());
        shade.setColorAt(0, QColor(210, 210, 210));
        shade.setColorAt(1, QColor(178, 178, 178));
        p.fillRect(QRect(QPoint(0, 0), kPageSize), shade);

        // The motif stays above the footer, which covers the lowest 108 pixels.
        p.setBrush(Qt::NoBrush);
        // A little darker than the gradient's darkest shade, 178, so the motif shows at any
        // height.
        p.setPen(QPen(QColor(168, 168, 168), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(gearPath(QPointF(1030, 590), 210, 180, 18, 60));
        p.drawPath(gearPath(QPointF(760, 770), 120, 100, 11, 34));

        p.setPen(QPen(QColor(170, 170, 170), 5));  // a roller conveyor
        p.drawLine(QPointF(60, 790), QPointF(600, 790));
        p.drawLine(QPointF(60, 860), QPointF(600, 860));
        // Nine rollers, 52 wide and 60 apart, fill x 64 to 596 and y 799 to 851, just inside the
        // two lines.
        for (int x = 90; x <= 570; x += 60) p.drawEllipse(QPointF(x, 825), 26, 26);
    });
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage languageViewSymbol(int screenWidth) {
    return drawScaled(kSymbolSize, screenWidth, [](QPainter& p) {
        p.setPen(outlinePen());
        p.setBrush(QColor(60, 60, 60));  // the screen's bezel, stand and foot
        p.drawRoundedRect(QRectF(2, 10, 44, 29), 3, 3);
        p.drawRect(QRectF(20, 39, 8, 4));
        p.drawRoundedRect(QRectF(12, 43, 24, 3), 1, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 205, 240));
        p.drawRect(QRectF(5, 13, 38, 23));
        // Comes last so that the bubble covers the screen's upper right corner; it leaves pen and
        // brush changed.
        speechBubble(p, QRectF(34, 2, 32, 22));
    });
}

QImage languageHeaderSymbol(int screenWidth) {
    return drawScaled(kSymbolSize, screenWidth, [](QPainter& p) {
        p.setPen(outlinePen());
        p.setBrush(Qt::white);  // a page
        p.drawRect(QRectF(3, 8, 46, 37));
        p.setBrush(QColor(30, 60, 130));  // its header bar
        p.drawRect(QRectF(3, 8, 46, 10));
        p.setPen(QPen(QColor(150, 150, 150), 2));
        for (double y = 25; y <= 40; y += 5) p.drawLine(QPointF(8, y), QPointF(42, y));
        speechBubble(p, QRectF(34, 2, 32, 22));
    });
}

QImage flagPole(int screenWidth) {
    return drawScaled(kPoleSize, screenWidth, [](QPainter& p) {
        QLinearGradient metal(5, 0, 11, 0);
        metal.setColorAt(0, QColor(110, 110, 110));
        // The highlight falls at x 7.4, left of the pole's middle at 8, which makes the pole look
        // round.
        metal.setColorAt(0.4, QColor(235, 235, 235));
        metal.setColorAt(1, QColor(120, 120, 120));
        p.setPen(Qt::NoPen);
        p.setBrush(metal);
        p.drawRect(QRectF(5.5, 8, 5, 92));
        p.setPen(outlinePen(1));
        p.setBrush(QColor(220, 180, 40));  // the finial
        p.drawEllipse(QPointF(8, 5), 4.5, 4.5);
        p.setBrush(QColor(90, 90, 90));  // the foot
        // With half the pen's width added, the foot ends at 105, the full height of the picture.
        p.drawRect(QRectF(2, 99, 12, 5.5));
    });
}

}  // namespace velkaro::demo
