// SPDX-License-Identifier: MIT
#pragma once
// Touch cells: a press that lands on a site itself, beside its controls, goes to the
// nearest operable control that reacts to a press, when that control's edge lies within
// kTouchReach pixels; so each input owns the largest cell that its neighbours leave it
// (the gap between two inputs is split in the middle), and nothing the page draws moves.

#include <QPoint>
#include <QRect>

namespace velkaro::runtime {

class ControlCore;
class SiteControl;

// How far beyond its edge a control takes a press, in pixels of the screen.
inline constexpr int kTouchReach = 24;

// The control that a press at `at` (pixels of `site`'s widget) on the site itself reaches:
// the operable touch target among the site's own children nearest to it within
// kTouchReach pixels, the first made on a tie; nullptr when there is none. An overlay can
// ask it for every pixel to draw the cells.
ControlCore* touchTarget(const SiteControl& site, QPoint at);

// The rectangle of `control`'s widget in pixels of `site`'s widget.
QRect rectOnSite(const SiteControl& site, const ControlCore& control);

}  // namespace velkaro::runtime
