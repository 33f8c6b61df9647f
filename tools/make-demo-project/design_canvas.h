// SPDX-License-Identifier: MIT
#pragma once
// Drawing a picture once in the coordinates of its 1280-pixel design and getting it at the
// size of any screen width.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <functional>

namespace velkaro::demo {

// A picture of `designSize` (pixels at 1280) scaled for `screenWidth`: filled with
// `background` (transparent by default), then drawn by `draw` in design coordinates with
// antialiasing on. The result is ARGB32.
QImage drawScaled(QSize designSize, int screenWidth, const std::function<void(QPainter&)>& draw,
                  QColor background = Qt::transparent);

// A gear wheel centred at `centre` with `teeth` teeth between `rootRadius` and `tipRadius`
// and a round hole of `holeRadius` (none when 0).
QPainterPath gearPath(QPointF centre, double tipRadius, double rootRadius, int teeth,
                      double holeRadius);

}  // namespace velkaro::demo
