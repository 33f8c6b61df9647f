// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/pending_mark.h"

#include <algorithm>

#include "runtime/widgets/controls/palette.h"

namespace velkaro::runtime {

void drawPendingMark(QPainter& painter, const QRect& area) {
    const int width = std::max(3, area.width() / 16);
    painter.setPen(QPen(palette::colour(palette::Role::Pending), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(width / 2, width / 2, -(width + 1) / 2, -(width + 1) / 2));
}

}  // namespace velkaro::runtime
