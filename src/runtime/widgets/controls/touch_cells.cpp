// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/touch_cells.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

#include "runtime/widgets/controls/user_control_site.h"

namespace velkaro::runtime {

namespace {

constexpr int kBlock = 16;  // pixels a side of the blocks that cells are found in

// The place of pixel `x`, `y` in a picture `width` pixels wide, row by row.
std::size_t pixelIndex(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

// How far beyond its edges a target of `size` takes a press: enough that its cell reaches
// kSmallestCell on each axis when one side of it is taken by a neighbour.
QSize reachOf(QSize size) {
    return {std::max(kTouchReach, kSmallestCell - size.width()),
            std::max(kTouchReach, kSmallestCell - size.height())};
}

struct Distance {
    int dx, dy;
    double length() const { return std::hypot(dx, dy); }
};

Distance distance(const QRect& rect, QPoint at) {
    return {std::max({rect.left() - at.x(), 0, at.x() - rect.right()}),
            std::max({rect.top() - at.y(), 0, at.y() - rect.bottom()})};
}

// The part of `view` that is drawn, in pixels of `ancestor`: what its containers cut off
// is not drawn and takes no press.
QRect drawnRect(const QWidget& ancestor, const QWidget& view) {
    QRect rect(view.mapTo(&ancestor, QPoint(0, 0)), view.size());
    for (const QWidget* w = view.parentWidget(); w != nullptr && w != &ancestor;
         w = w->parentWidget())
        rect &= QRect(w->mapTo(&ancestor, QPoint(0, 0)), w->size());
    return rect;
}

// Every drawn control of the page's tree by its widget, and the targets among them (the
// page itself, whose own click is no input, aside) in the order they were made.
struct PageControls {
    std::unordered_map<const QWidget*, const ControlCore*> byView;
    std::unordered_map<const ControlCore*, const SiteControl*> sites;
    std::vector<const ControlCore*> targets;

    explicit PageControls(const SiteControl& page) {
        byView.emplace(page.view(), &page);
        sites.emplace(&page, &page);
        addChildren(page);
    }
    void addChildren(const SiteControl& site) {
        for (host::Control* child : site.children()) {
            const ControlCore* core = coreOf(child);
            if (core == nullptr || core->view() == nullptr) continue;
            byView.emplace(core->view(), core);
            if (takesPresses(*core)) targets.push_back(core);
            if (const auto* inner = dynamic_cast<const SiteControl*>(core)) {
                sites.emplace(core, inner);
                addChildren(*inner);
            }
        }
    }
};

// For each pixel of the page, the control whose widget the toolkit hands a press there
// to: the widgets laid down as Qt stacks them, each clipped to its parent; a label passes
// the press on to the widget beneath it, a disabled control too unless it explains its
// lock, and a widget that is no control (a part of one) takes it for its control.
class PressedControls {
  public:
    PressedControls(const PageControls& controls, const QWidget& page)
        : controls_(controls),
          page_(page),
          width_(page.width()),
          owner_(pixelIndex(0, page.height(), page.width()), controls.byView.at(&page)) {
        layDown(page, page.rect(), controls.byView.at(&page));
    }
    const ControlCore* at(QPoint p) const { return owner_[pixelIndex(p.x(), p.y(), width_)]; }

  private:
    void layDown(const QWidget& parent, const QRect& clip, const ControlCore* parentOwner) {
        for (const QObject* object : parent.children()) {
            const auto* widget = qobject_cast<const QWidget*>(object);
            if (widget == nullptr || widget->isHidden() || widget->isWindow() ||
                widget->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const QRect area = QRect(widget->mapTo(&page_, QPoint(0, 0)), widget->size()) & clip;
            const auto found = controls_.byView.find(widget);
            const ControlCore* owner =
                found == controls_.byView.end() ? parentOwner : found->second;
            const bool passesOn = owner->touchRole() == TouchRole::Passive ||
                                  (!widget->isEnabled() && !owner->answersLockedTouch());
            if (passesOn && found != controls_.byView.end()) owner = parentOwner;
            fill(area, owner);
            layDown(*widget, area, owner);
        }
    }
    void fill(const QRect& area, const ControlCore* owner) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto row = owner_.begin() + static_cast<std::ptrdiff_t>(pixelIndex(0, y, width_));
            std::fill(row + area.left(), row + area.right() + 1, owner);
        }
    }

    const PageControls& controls_;
    const QWidget& page_;
    int width_;
    std::vector<const ControlCore*> owner_;
};

// The target that a press on `control` at `at` (pixels of the page) reaches, or nullptr:
// a site hands it to its nearest target within reach (looked for only `nearATarget`),
// else takes it as its own click; the page's own click is no input's.
const ControlCore* reachedTarget(const PageControls& controls, const ControlCore& control,
                                 const QWidget& page, QPoint at, bool nearATarget) {
    const auto site = controls.sites.find(&control);
    if (site != controls.sites.end() && nearATarget) {
        if (const ControlCore* target =
                touchTarget(*site->second, site->second->view()->mapFrom(&page, at)))
            return target;
    }
    if (control.view() == &page) return nullptr;
    return takesPresses(control) ? &control : nullptr;
}

template <class Visit>
void forEachPixel(const QRect& area, Visit visit) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) visit(QPoint(x, y));
    }
}

// Whether the cell of target `index` is short of kSmallestCell on an axis where only its
// reach stops it. The cell is measured along the target's centre lines, where a finger
// aims at it: its run there is long enough, or both of its ends meet another target's cell
// or the page's edge.
bool shortOfSize(const TouchCells& found, int index) {
    const QPoint centre = found.targets[static_cast<std::size_t>(index)].rect.center();
    auto cellAt = [&](QPoint p) {
        if (!QRect(QPoint(0, 0), found.size).contains(p)) return -2;  // the page's edge
        return found.cells[pixelIndex(p.x(), p.y(), found.size.width())];
    };
    auto shortAlong = [&](QPoint step) {
        QPoint before = centre, after = centre;
        while (cellAt(before - step) == index) before -= step;
        while (cellAt(after + step) == index) after += step;
        const int run = step.x() != 0 ? after.x() - before.x() + 1 : after.y() - before.y() + 1;
        const auto hemmed = [&](QPoint beyond) { return cellAt(beyond) != -1; };
        return run < kSmallestCell && !(hemmed(before - step) && hemmed(after + step));
    };
    return cellAt(centre) == index && (shortAlong({1, 0}) || shortAlong({0, 1}));
}

// A target that no press reaches (a site whose own targets take all of it) is none.
void dropUnreached(TouchCells& found) {
    std::vector<int> newIndex(found.targets.size(), -1);
    std::vector<TouchCells::Target> reached;
    for (std::size_t i = 0; i < found.targets.size(); ++i) {
        if (found.targets[i].cell.isEmpty()) continue;
        newIndex[i] = static_cast<int>(reached.size());
        reached.push_back(std::move(found.targets[i]));
    }
    found.targets = std::move(reached);
    for (int& cell : found.cells)
        if (cell >= 0) cell = newIndex[static_cast<std::size_t>(cell)];
}

}  // namespace

bool takesPresses(const ControlCore& control) {
    return control.view() != nullptr && control.touchRole() == TouchRole::Target &&
           control.operable() && !control.locked();
}

QRect rectOnSite(const SiteControl& site, const ControlCore& control) {
    return drawnRect(*site.view(), *control.view());
}

ControlCore* touchTarget(const SiteControl& site, QPoint at) {
    ControlCore* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (host::Control* child : site.children()) {
        ControlCore* core = coreOf(child);
        if (core == nullptr || !takesPresses(*core)) continue;
        const QRect rect = rectOnSite(site, *core);
        if (rect.isEmpty()) continue;
        const Distance d = distance(rect, at);
        const QSize reach = reachOf(rect.size());
        if (d.dx <= reach.width() && d.dy <= reach.height() && d.length() < best) {
            best = d.length();
            nearest = core;
        }
    }
    return nearest;
}

const TouchCells::Target* TouchCells::at(QPoint at) const {
    if (!QRect(QPoint(0, 0), size).contains(at)) return nullptr;
    const int index = cells[pixelIndex(at.x(), at.y(), size.width())];
    return index < 0 ? nullptr : &targets[static_cast<std::size_t>(index)];
}

TouchCells touchCells(const SiteControl& page) {
    const QWidget& view = *page.view();
    const PageControls controls(page);
    const PressedControls pressed(controls, view);

    TouchCells found;
    found.size = view.size();
    const int width = found.size.width();
    auto pixel = [width](QPoint at) { return pixelIndex(at.x(), at.y(), width); };
    // Beyond every target's reach no site hands a press on.
    std::vector<char> reachable(pixelIndex(0, found.size.height(), width), 0);
    std::unordered_map<const ControlCore*, int> indexOf;
    for (const ControlCore* target : controls.targets) {
        indexOf.emplace(target, static_cast<int>(found.targets.size()));
        const QRect rect = drawnRect(view, *target->view());
        found.targets.push_back({target, target->scriptName(), rect, QRect()});
        const QSize reach = reachOf(rect.size());
        forEachPixel(rect.adjusted(-reach.width(), -reach.height(), reach.width(), reach.height()) &
                         view.rect(),
                     [&](QPoint at) { reachable[pixel(at)] = 1; });
    }
    auto cellAt = [&](QPoint at) {
        const ControlCore* target =
            reachedTarget(controls, *pressed.at(at), view, at, reachable[pixel(at)] != 0);
        const auto index = indexOf.find(target);
        return index == indexOf.end() ? -1 : index->second;
    };
    // A press on a site goes to its nearest target, so that a block of pixels on one
    // control whose corners reach one target lies in that target's cell: a block across a
    // cell's edge is looked at in quarters, down to single pixels.
    auto oneControl = [&](const QRect& block) {
        bool same = true;
        forEachPixel(block, [&](QPoint at) {
            same = same && pressed.at(at) == pressed.at(block.topLeft()) &&
                   reachable[pixel(at)] == reachable[pixel(block.topLeft())];
        });
        return same;
    };
    found.cells.assign(reachable.size(), -1);
    std::function<void(const QRect&)> findIn = [&](const QRect& block) {
        const int corner = cellAt(block.topLeft());
        if (block.width() * block.height() == 1 ||
            (oneControl(block) && cellAt(block.topRight()) == corner &&
             cellAt(block.bottomLeft()) == corner && cellAt(block.bottomRight()) == corner)) {
            forEachPixel(block, [&](QPoint at) { found.cells[pixel(at)] = corner; });
            return;
        }
        const int w = (block.width() + 1) / 2, h = (block.height() + 1) / 2;
        for (const QRect& quarter :
             {QRect(block.left(), block.top(), w, h),
              QRect(block.left() + w, block.top(), block.width() - w, h),
              QRect(block.left(), block.top() + h, w, block.height() - h),
              QRect(block.left() + w, block.top() + h, block.width() - w, block.height() - h)}) {
            if (!quarter.isEmpty()) findIn(quarter);
        }
    };
    for (int y = 0; y < found.size.height(); y += kBlock) {
        for (int x = 0; x < width; x += kBlock) findIn(QRect(x, y, kBlock, kBlock) & view.rect());
    }
    forEachPixel(view.rect(), [&](QPoint at) {
        const int index = found.cells[pixel(at)];
        if (index >= 0)
            found.targets[static_cast<std::size_t>(index)].cell |= QRect(at, QSize(1, 1));
    });
    for (std::size_t i = 0; i < found.targets.size(); ++i)
        found.targets[i].shortOfSize = shortOfSize(found, static_cast<int>(i));
    dropUnreached(found);
    return found;
}

}  // namespace velkaro::runtime
