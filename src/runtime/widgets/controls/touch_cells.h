// SPDX-License-Identifier: MIT
#pragma once
// Touch cells: a press that lands on a site itself, beside its controls, goes to the
// nearest operable control that reacts to a press, when it lies within that control's
// reach: kTouchReach pixels beyond its edges, more on an axis where the control is
// smaller than kSmallestCell. So each input owns the largest cell that its neighbours
// leave it (the gap between two inputs is split in the middle) and nothing the page draws
// moves. A locked input owns no cell: only a press on the input itself explains the lock.
//
// touchCells() is the one computation of what a press at each pixel of a page reaches, as
// the toolkit hands the press on and the sites pass it to their nearest target; the page's
// presses follow the same rules, and the desk preview's overlay draws what it finds.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

namespace velkaro::runtime {

class ControlCore;
class SiteControl;

// How far beyond its edge a control takes a press, in pixels of the screen, at least.
inline constexpr int kTouchReach = 24;
// The least extent of a touch cell on each axis, in pixels, where the gaps between the
// inputs allow it.
inline constexpr int kSmallestCell = 44;

// Whether `control` takes a press as an input now: a shown, enabled touch target that is
// not locked. The touch cells and the keyboard's stops are those controls.
bool takesPresses(const ControlCore& control);

// The control that a press at `at` (pixels of `site`'s widget) on the site itself reaches:
// the operable, unlocked touch target among the site's own children nearest to it within
// its reach, the first made on a tie; nullptr when there is none.
ControlCore* touchTarget(const SiteControl& site, QPoint at);

// The rectangle of `control`'s widget in pixels of `site`'s widget, as far as its
// containers draw it.
QRect rectOnSite(const SiteControl& site, const ControlCore& control);

struct TouchCells {
    struct Target {
        const ControlCore* control;
        std::string scriptName;  // "Sollwert(8)", "Selection.Fahne(2)"
        QRect rect;              // as drawn, in pixels of the page
        QRect cell;              // the bounds of the pixels whose press reaches it
        // Along its centre lines its cell is narrower or lower than kSmallestCell where
        // nothing but its reach stops it: a neighbour's cell or the page's edge on both
        // sides excuses it.
        bool shortOfSize = false;
    };
    QSize size;
    // The page's operable, unlocked targets that a press reaches, in the order made.
    std::vector<Target> targets;
    std::vector<int> cells;  // per pixel, row by row: an index into targets, or -1

    // The target a press at `at` reaches; nullptr for none.
    const Target* at(QPoint at) const;
};

// What a press at each pixel of `page` reaches.
TouchCells touchCells(const SiteControl& page);

}  // namespace velkaro::runtime
