// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/pending_mark.h"

#include <algorithm>

#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/palette.h"

namespace velkaro::runtime {

void drawPendingMark(QPainter& painter, const QRect& area) {
    // The pending green stands 2.8:1 from the panel's grey: a dark edge on either side of
    // it sets it off from whatever it stands on.
    const int width = std::max(3, area.width() / 16);
    fillFrame(painter, area, width + 2, palette::colour(palette::Role::PendingEdge));
    fillFrame(painter, area.adjusted(1, 1, -1, -1), width, palette::colour(palette::Role::Pending));
}

}  // namespace velkaro::runtime
