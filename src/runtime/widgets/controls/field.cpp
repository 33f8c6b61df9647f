// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/field.h"

#include <algorithm>

#include "runtime/widgets/controls/painting.h"

namespace velkaro::runtime {

void FieldControl::paint(QPainter& painter) {
    const QRect area = view()->rect();
    painter.fillRect(area, qtColour(backColor_));
    // A thin bar keeps its edges one pixel wide so that both sides still show.
    const int thickness = std::min(area.height(), area.width()) >= 6 ? 2 : 1;
    drawEdge(painter, area, Edge::Raised, thickness);
}

}  // namespace velkaro::runtime
