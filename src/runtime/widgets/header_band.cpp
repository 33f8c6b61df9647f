// SPDX-License-Identifier: MIT
#include "runtime/widgets/header_band.h"

#include <QWidget>
#include <algorithm>

namespace velkaro::runtime {

HeaderBand headerBand(const QWidget& page) {
    const auto* header = page.findChild<const QWidget*>("Header", Qt::FindDirectChildrenOnly);
    HeaderBand places;
    places.band = header != nullptr && !header->isHidden()
                      ? header->geometry()
                      : QRect(0, 0, page.width(), page.height() / 10);
    const QRect& band = places.band;
    // The mark at the band's left end, a third of its width and three fifths of its height
    // (20 pixels at least), centred in its height; the notices to its right, a tenth of the
    // band's height inside its edges, so that the header's raised edge stays in sight.
    const int height = std::max(20, band.height() * 3 / 5);
    const int inset = (band.height() - height) / 2;
    places.mark = QRect(band.left() + inset, band.top() + inset, band.width() / 3, height);
    const int margin = band.height() / 10;
    places.notices = QRect(QPoint(places.mark.right() + 1 + inset, band.top() + margin),
                           QPoint(band.right() - margin, band.bottom() - margin));
    return places;
}

}  // namespace velkaro::runtime
