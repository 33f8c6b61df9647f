// SPDX-License-Identifier: MIT
#include "runtime/widgets/header_band.h"

#include <QWidget>

namespace velkaro::runtime {

HeaderBand headerBand(const QWidget& page) {
    const auto* header = page.findChild<const QWidget*>("Header", Qt::FindDirectChildrenOnly);
    HeaderBand places;
    places.band = header != nullptr && !header->isHidden()
                      ? header->geometry()
                      : QRect(0, 0, page.width(), page.height() / 10);
    const QRect& band = places.band;
    // A margin of a tenth of the band's height keeps the header's raised edge in sight.
    const int margin = band.height() / 10;
    const int side = band.height() - 2 * margin;
    places.mark = QRect(band.right() - margin - side + 1, band.top() + margin, side, side);
    places.notices = QRect(QPoint(band.left() + margin, band.top() + margin),
                           QPoint(places.mark.left() - margin - 1, band.bottom() - margin));
    return places;
}

}  // namespace velkaro::runtime
