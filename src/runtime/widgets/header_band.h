// SPDX-License-Identifier: MIT
#pragma once
// Where the runtime shows what it has to tell the operator: the header band across the top
// of the page, where no input lies and no dialog of the page opens. A notice stands over the
// band for its time; its left end is kept for a mark of a state beside it (the machine's,
// machine_marker.h), so that a notice never covers the mark nor the mark a notice.

#include <QRect>

class QWidget;

namespace velkaro::runtime {

struct HeaderBand {
    QRect band;     // the whole band, in pixels of the page
    QRect notices;  // where a notice stands: the band right of the mark's place
    QRect mark;     // the mark's place at the band's left end, a third of its width
};

// The band of `page`: the page's header (its child "Header") where it has one, else its top
// tenth.
HeaderBand headerBand(const QWidget& page);

}  // namespace velkaro::runtime
