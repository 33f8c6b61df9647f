// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/touch_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/widgets/controls/user_control_site.h"

namespace velkaro::runtime {

namespace {

double distance(const QRect& rect, QPoint at) {
    const int dx = std::max({rect.left() - at.x(), 0, at.x() - rect.right()});
    const int dy = std::max({rect.top() - at.y(), 0, at.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

}  // namespace

QRect rectOnSite(const SiteControl& site, const ControlCore& control) {
    const QWidget* view = control.view();
    return QRect(view->mapTo(site.view(), QPoint(0, 0)), view->size());
}

ControlCore* touchTarget(const SiteControl& site, QPoint at) {
    ControlCore* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (host::Control* child : site.children()) {
        ControlCore* core = coreOf(child);
        if (core == nullptr || core->view() == nullptr || core->touchRole() != TouchRole::Target ||
            !core->operable())
            continue;
        const double d = distance(rectOnSite(site, *core), at);
        if (d <= kTouchReach && d < best) {
            best = d;
            nearest = core;
        }
    }
    return nearest;
}

}  // namespace velkaro::runtime
