// SPDX-License-Identifier: MIT
#include "make-demo-project/design_canvas.h"

#include <QPolygonF>
#include <cmath>
#include <numbers>

#include "make-demo-project/screen_scale.h"

namespace velkaro::demo {

// Renders a picture, described in fixed design coordinates, at the pixel size that a screen width
// calls for. The caller's function receives a painter that is already scaled, so shapes such as
// the gear outline are built in design units too.
QImage drawScaled(QSize designSize, int screenWidth, const std::function<void(QPainter&)>& draw,
                  QColor background) {
    QImage image(scaledSize(designSize, screenWidth), QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The factors come from the finished image size, so the design reaches both far edges even
    // when width and height were rounded differently.
    painter.scale(static_cast<double>(image.width()) / designSize.width(),
                  static_cast<double>(image.height()) / designSize.height());
    draw(painter);
    painter.end();
    return image;
}

QPainterPath gearPath(QPointF centre, double tipRadius, double rootRadius, int teeth,
                      double holeRadius) {
    // Each tooth takes a quarter of its pitch at the tip and at the root, with flanks between.
    QPolygonF outline;
    const double pitch = 2 * std::numbers::pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double start = i * pitch;
        // With 10 teeth the pitch is 36 degrees, so the first tip edge runs from 7.2 to 16.2
        // degrees.
        const double corners[][2] = {
            {0.0, rootRadius}, {0.2, tipRadius}, {0.45, tipRadius}, {0.65, rootRadius}};
        for (const auto& [fraction, radius] : corners) {
            const double angle = start + fraction * pitch;
            outline << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    // The hole lies inside both outlines, and odd-even filling leaves such an area empty.
    if (holeRadius > 0) path.addEllipse(centre, holeRadius, holeRadius);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

}  // namespace velkaro::demo
