// SPDX-License-Identifier: MIT
#include "make-demo-project/key_pictures.h"

#include <QPainterPath>
#include <QPolygonF>

#include "make-demo-project/design_canvas.h"

namespace velkaro::demo {
namespace {

// Paints the pictures for the panel's keys as simple vector shapes. Each function hands drawScaled
// a callback in design units, 64 x 64 or 64 x 40 for arrows, and gets back an image with a
// transparent background. Shapes are layered from back to front, and pen and brush stay set until
// changed, so moving a step can alter the look of the ones after it.
constexpr QSize kKeySize{64, 64};
constexpr QSize kArrowSize{64, 40};
const QColor kOutline(40, 40, 40);

QPen outlinePen(double width = 2) {
    return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

QImage engineeringKeyPicture(int screenWidth) {
    return drawScaled(kKeySize, screenWidth, [](QPainter& p) {
        p.setPen(outlinePen());
        p.setBrush(QColor(88, 104, 122));
        p.drawPath(gearPath(QPointF(32, 32), 27, 20, 10, 8));
        // The lighter ring at radius 14 lies on the gear's body, between the hole (8) and the
        // tooth roots (20).
        p.setPen(QPen(QColor(150, 166, 184), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(32, 32), 14, 14);
    });
}

QImage exitKeyPicture(int screenWidth) {
    return drawScaled(kKeySize, screenWidth, [](QPainter& p) {
        p.setPen(outlinePen());
        p.setBrush(QColor(90, 90, 90));  // the doorway
        p.drawRect(QRectF(8, 6, 28, 52));
        p.setBrush(QColor(160, 110, 60));  // the door, swung open
        // The hinge side stays on the frame at x = 8, while the free edge at x = 22 is shifted
        // down, which gives the impression of depth.
        p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(22, 12), QPointF(22, 62), QPointF(8, 58)}));
        p.setBrush(QColor(230, 190, 60));
        p.drawEllipse(QPointF(19, 36), 2, 2);
        p.setBrush(QColor(200, 30, 30));  // the arrow out
        p.drawPolygon(QPolygonF({QPointF(28, 27), QPointF(44, 27), QPointF(44, 18), QPointF(60, 32),
                                 QPointF(44, 46), QPointF(44, 37), QPointF(28, 37)}));
    });
}

QImage alarmKeyPicture(int screenWidth) {
    return drawScaled(kKeySize, screenWidth, [](QPainter& p) {
        p.setPen(outlinePen());
        p.setBrush(QColor(230, 180, 30));
        QPainterPath bell;  // a dome on a flared rim
        bell.moveTo(10, 48);
        bell.cubicTo(18, 42, 16, 30, 18, 22);
        bell.cubicTo(20, 10, 44, 10, 46, 22);
        bell.cubicTo(48, 30, 46, 42, 54, 48);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPointF(32, 7), 3, 3);  // the hanger
        p.setBrush(QColor(120, 80, 20));
        p.drawEllipse(QPointF(32, 53), 5, 5);  // the clapper
        p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);  // ringing
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // From 120 over 120 degrees gives the left side; the next arc, from -60, gives the right.
        p.drawArc(QRectF(2, 14, 14, 24), 120 * 16, 120 * 16);
        p.drawArc(QRectF(48, 14, 14, 24), -60 * 16, 120 * 16);
    });
}

QImage infoKeyPicture(int screenWidth) {
    return drawScaled(kKeySize, screenWidth, [](QPainter& p) {
        p.setPen(outlinePen());
        p.setBrush(QColor(30, 90, 170));
        p.drawEllipse(QPointF(32, 32), 27, 27);
        // Without a pen the overlapping rectangles of the letter merge into one shape with no
        // lines between them.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(32, 18), 4.5, 4.5);
        p.drawRect(QRectF(28, 27, 8, 22));
        p.drawRect(QRectF(24, 27, 6, 4));
        p.drawRect(QRectF(24, 45, 16, 4));
    });
}

QImage arrowKeyPicture(ArrowDirection direction, int screenWidth) {
    return drawScaled(kArrowSize, screenWidth, [direction](QPainter& p) {
        if (direction == ArrowDirection::Down) {
            // Mirrors the upward arrow: y becomes 40 - y, so the tip moves from 3 to 37. The
            // translation has to come first, or the flipped arrow would lie above the image.
            p.translate(0, kArrowSize.height());
            p.scale(1, -1);
        }
        p.setPen(outlinePen());
        p.setBrush(QColor(30, 70, 150));
        p.drawPolygon(QPolygonF({QPointF(32, 3), QPointF(56, 22), QPointF(42, 22), QPointF(42, 37),
                                 QPointF(22, 37), QPointF(22, 22), QPointF(8, 22)}));
    });
}

// Shows an access level as a padlock and a row of bars. Level 0 gives a closed lock and no green
// bar; any higher level opens the lock and colours that many bars, up to kHighestLevel.
QImage levelKeyPicture(int level, int screenWidth) {
    return drawScaled(kKeySize, screenWidth, [level](QPainter& p) {
        // Padlock: when open, the shackle stands raised with its free end out of the body.
        const bool open = level > 0;
        const double lift = open ? 9 : 0;
        p.setPen(QPen(kOutline, 5, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(8, 14 - lift, 18, 20), 0, 180 * 16);
        // When open, the left leg ends at 27 - 9 = 18, clear of the body's top at 29. Closed, it
        // reaches 30 and the body, drawn later, covers its end.
        p.drawLine(QPointF(8, 24 - lift), QPointF(8, open ? 27 - lift : 30));
        p.drawLine(QPointF(26, 24 - lift), QPointF(26, 30));
        p.setPen(outlinePen());
        p.setBrush(QColor(214, 168, 40));
        p.drawRoundedRect(QRectF(3, 29, 28, 26), 3, 3);
        p.setBrush(kOutline);
        p.drawEllipse(QPointF(17, 40), 2.5, 2.5);
        p.drawRect(QRectF(16, 41, 2, 7));

        // Meter: kHighestLevel bars rising to the right.
        for (int bar = 0; bar < kHighestLevel; ++bar) {
            // Bars share the base line y = 58 and grow by 9: bar 0 is 10 high, bar 1 is 19. They
            // are 4 wide at steps of 5.4, so a larger kHighestLevel needs room on the right and
            // above.
            const double height = 10 + 9 * bar;
            p.setPen(outlinePen(1.5));
            p.setBrush(bar < level ? QColor(0, 160, 0) : QColor(225, 225, 225));
            p.drawRect(QRectF(35 + 5.4 * bar, 58 - height, 4, height));
        }
    });
}

}  // namespace velkaro::demo
