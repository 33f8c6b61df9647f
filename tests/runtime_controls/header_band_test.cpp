// SPDX-License-Identifier: MIT
// The header band holds the runtime's notices and the machine's mark side by side, at every
// width of the page: neither covers the other, and both stay inside the header.

#include "runtime/widgets/header_band.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "controls_fixture.h"
#include "runtime/widgets/machine_marker.h"
#include "runtime/widgets/notice_banner.h"

namespace velkaro::testing {
namespace {

TEST_F(ControlsTest, ANoticeAndTheMachinesMarkStandSideBySideInTheHeaderBand) {
    site().createHeader(at("Header", 0, 0, 19200, 1560));
    runtime::NoticeBanner notices(page().widget(), env().notices());
    runtime::MachineMarker marker(page().widget(), [] { return std::string("Machine offline"); });
    for (const float scale : {0.625f, 0.8f, 1.0f}) {
        SCOPED_TRACE(scale);
        site().setWidth(19200 * scale);
        site().setHeight(15360 * scale);
        driver().find("Header")->setWidth(19200 * scale);
        driver().find("Header")->setHeight(1560 * scale);
        env().notices().definitionsUnavailable();
        marker.refresh();
        const runtime::HeaderBand places = runtime::headerBand(page().widget());
        const QLabel* shown = page().widget().findChild<QLabel*>("Notice");
        const QRect notice(shown->mapTo(&page().widget(), QPoint(0, 0)), shown->size());
        const QRect mark = page().widget().findChild<QLabel*>("MachineMarker")->geometry();
        EXPECT_EQ(notice, places.notices);
        EXPECT_TRUE(places.mark.contains(mark));
        EXPECT_FALSE(notice.intersects(mark));
        EXPECT_TRUE(places.band.contains(notice));
        EXPECT_GT(notice.width(), places.band.width() / 2);
        // The mark stands in front of the band the notice hides the header's title with.
        const QObjectList& stacked = page().widget().children();
        EXPECT_GT(stacked.indexOf(page().widget().findChild<QLabel*>("MachineMarker")),
                  stacked.indexOf(page().widget().findChild<QWidget*>("NoticeBand")));
    }
}

}  // namespace
}  // namespace velkaro::testing
