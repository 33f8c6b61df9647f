// SPDX-License-Identifier: MIT
#pragma once
// Where the runtime shows what it has to tell the operator: the header band across the top
// of the page, where no input lies and no dialog of the page opens. A notice stands over the
// band for its time; a square at the band's right end is kept for a mark of a state beside
// it (the machine's), so that a notice never covers the mark nor the mark a notice.

#include <QRect>

class QWidget;

namespace velkaro::runtime {

struct HeaderBand {
    QRect band;     // the whole band, in pixels of the page
    QRect notices;  // where a notice stands: the band but for the mark's square
    QRect mark;     // the square at the band's right end
};

// The band of `page`: the page's header (its child "Header") where it has one, else its top
// tenth.
HeaderBand headerBand(const QWidget& page);

}  // namespace velkaro::runtime
