// SPDX-License-Identifier: MIT
#include "app/desk/desk_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "runtime/widgets/controls/touch_cells.h"
#include "runtime/widgets/controls/user_control_site.h"

namespace velkaro::app {

namespace {

using runtime::ControlCore;
using runtime::SiteControl;
using runtime::TouchRole;

constexpr int kLookMs = 500;
constexpr int kBlock = 16;  // pixels a side of the blocks that cells are found in
constexpr int kCellAlpha = 70;
constexpr int kEdgeAlpha = 230;
constexpr int kSmallFrame = 2;

// Every drawn control of the page's tree by its widget, and the operable targets among
// them (the page itself, whose own click is no input, aside) in the order they were made.
struct PageControls {
    std::vector<ControlCore*> all;
    std::unordered_map<const QWidget*, ControlCore*> byView;
    std::unordered_map<const ControlCore*, const SiteControl*> sites;
    std::vector<ControlCore*> targets;

    explicit PageControls(SiteControl& page) {
        all.push_back(&page);
        byView.emplace(page.view(), &page);
        sites.emplace(&page, &page);
        addChildren(page);
    }
    void addChildren(const SiteControl& site) {
        for (host::Control* child : site.children()) {
            ControlCore* core = runtime::coreOf(child);
            if (core == nullptr || core->view() == nullptr) continue;
            all.push_back(core);
            byView.emplace(core->view(), core);
            if (core->touchRole() == TouchRole::Target && core->operable()) targets.push_back(core);
            if (const auto* inner = dynamic_cast<const SiteControl*>(core)) {
                sites.emplace(core, inner);
                addChildren(*inner);
            }
        }
    }
};

// For each pixel of the page, the control whose widget takes a press there: the widgets
// are laid down as Qt stacks them, each clipped to its parent; a label passes the press
// to the widget beneath, and a widget that is no control (a part of one) takes it for the
// control it belongs to.
class PressedControls {
  public:
    PressedControls(const PageControls& controls, const QWidget& page)
        : controls_(controls),
          page_(page),
          width_(page.width()),
          owner_(static_cast<std::size_t>(page.width() * page.height()),
                 controls.byView.at(&page)) {
        layDown(page, page.rect(), controls.byView.at(&page));
    }
    ControlCore* at(QPoint p) const {
        return owner_[static_cast<std::size_t>(p.y() * width_ + p.x())];
    }

  private:
    void layDown(const QWidget& parent, const QRect& clip, ControlCore* parentOwner) {
        for (const QObject* object : parent.children()) {
            const auto* widget = qobject_cast<const QWidget*>(object);
            if (widget == nullptr || widget->isHidden() || widget->isWindow() ||
                widget->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const QRect area = QRect(widget->mapTo(&page_, QPoint(0, 0)), widget->size()) & clip;
            const auto found = controls_.byView.find(widget);
            ControlCore* owner = found == controls_.byView.end() ? parentOwner : found->second;
            if (owner->touchRole() == TouchRole::Passive) owner = parentOwner;
            fill(area, owner);
            layDown(*widget, area, owner);
        }
    }
    void fill(const QRect& area, ControlCore* owner) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto row = owner_.begin() + static_cast<std::ptrdiff_t>(y * width_);
            std::fill(row + area.left(), row + area.right() + 1, owner);
        }
    }

    const PageControls& controls_;
    const QWidget& page_;
    int width_;
    std::vector<ControlCore*> owner_;
};

// The target that a press on `control` at `at` (pixels of the page) reaches, or nullptr:
// a site hands it to its nearest target within reach (looked for only `nearATarget`),
// else takes it as its own click; the page's own click is no input's.
const ControlCore* reachedTarget(const PageControls& controls, ControlCore& control,
                                 const QWidget& page, QPoint at, bool nearATarget) {
    const auto site = controls.sites.find(&control);
    if (site != controls.sites.end() && nearATarget) {
        if (const ControlCore* target =
                runtime::touchTarget(*site->second, site->second->view()->mapFrom(&page, at)))
            return target;
    }
    if (control.view() == &page) return nullptr;
    return control.touchRole() == TouchRole::Target && control.operable() ? &control : nullptr;
}

template <class Visit>
void forEachPixel(const QRect& area, Visit visit) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) visit(QPoint(x, y));
    }
}

// A cell's fill and edge, a hue of its own for each target.
struct CellColours {
    QRgb fill, edge;
    explicit CellColours(std::size_t index) {
        const QColor hue = QColor::fromHsv(static_cast<int>(index * 137 % 360), 200, 220);
        const QColor dark = hue.darker(160);
        fill = qPremultiply(qRgba(hue.red(), hue.green(), hue.blue(), kCellAlpha));
        edge = qPremultiply(qRgba(dark.red(), dark.green(), dark.blue(), kEdgeAlpha));
    }
};

}  // namespace

bool isSmall(const TouchTargetOnPage& target) {
    return target.rect.width() < kSmallestTarget || target.rect.height() < kSmallestTarget;
}

const TouchTargetOnPage* TouchCells::at(QPoint at) const {
    if (!QRect(QPoint(0, 0), size).contains(at)) return nullptr;
    const int index = cells[static_cast<std::size_t>(at.y() * size.width() + at.x())];
    return index < 0 ? nullptr : &targets[static_cast<std::size_t>(index)];
}

TouchCells findTouchCells(SiteControl& page) {
    const QWidget& view = *page.view();
    const PageControls controls(page);
    const PressedControls pressed(controls, view);

    TouchCells found;
    found.size = view.size();
    const int width = found.size.width();
    auto pixel = [width](QPoint at) { return static_cast<std::size_t>(at.y() * width + at.x()); };
    // Beyond kTouchReach of every target no site hands a press on.
    std::vector<char> reachable(static_cast<std::size_t>(width * found.size.height()), 0);
    std::unordered_map<const ControlCore*, int> indexOf;
    for (const ControlCore* target : controls.targets) {
        indexOf.emplace(target, static_cast<int>(found.targets.size()));
        const QRect rect(target->view()->mapTo(&view, QPoint(0, 0)), target->view()->size());
        found.targets.push_back({target->scriptName(), rect});
        const int reach = runtime::kTouchReach;
        forEachPixel(rect.adjusted(-reach, -reach, reach, reach) & view.rect(),
                     [&](QPoint at) { reachable[pixel(at)] = 1; });
    }
    auto cellAt = [&](QPoint at) {
        const ControlCore* target =
            reachedTarget(controls, *pressed.at(at), view, at, reachable[pixel(at)]);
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
    return found;
}

QImage drawTouchCells(const TouchCells& cells) {
    const int width = cells.size.width(), height = cells.size.height();
    QImage picture(cells.size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    std::vector<CellColours> colours;
    for (std::size_t i = 0; i < cells.targets.size(); ++i) colours.emplace_back(i);
    auto cellAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        return cells.cells[static_cast<std::size_t>(y * width + x)];
    };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int index = cellAt(x, y);
            if (index < 0) continue;
            const bool edge = cellAt(x - 1, y) != index || cellAt(x + 1, y) != index ||
                              cellAt(x, y - 1) != index || cellAt(x, y + 1) != index;
            const CellColours& colour = colours[static_cast<std::size_t>(index)];
            line[x] = edge ? colour.edge : colour.fill;
        }
    }
    // Framed just outside, so that the input stays readable.
    QPainter painter(&picture);
    painter.setPen(QPen(kSmallTargetColour, kSmallFrame));
    painter.setBrush(Qt::NoBrush);
    for (const TouchTargetOnPage& target : cells.targets) {
        if (isSmall(target)) painter.drawRect(target.rect.adjusted(-1, -1, 0, 0));
    }
    return picture;
}

TouchCellOverlay::TouchCellOverlay(PanelHost& host, PageStage& stage)
    : QWidget(&stage), host_(host), stage_(stage), timer_(new QTimer(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    connect(timer_, &QTimer::timeout, this, [this] { redraw(); });
    stage_.installEventFilter(this);
    followStage();
}

void TouchCellOverlay::setOn(bool on) {
    drawnState_.reset();
    if (on) {
        redraw();
        show();
        followStage();
        timer_->start(kLookMs);
    } else {
        timer_->stop();
        hide();
    }
}

void TouchCellOverlay::pageCreated() {
    drawnState_.reset();
    followStage();
    if (isVisible()) redraw();
}

QRect TouchCellOverlay::drawnPage() const {
    if (!host_.alive()) return {};
    const QRect page = stage_.drawnPageOnScreen();
    return QRect(mapFromGlobal(page.topLeft()), page.size());
}

void TouchCellOverlay::followStage() {
    setGeometry(stage_.rect());
    raise();
    update();
}

bool TouchCellOverlay::eventFilter(QObject* watched, QEvent* event) {
    // The stage places the page, or takes it into its view, after its own events: the
    // overlay follows once they are done.
    if (watched == &stage_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        QTimer::singleShot(0, this, [this] { followStage(); });
    return false;
}

// What the cells follow from: each control's place on the page, whether it is shown and
// operable, and what a press on it does.
struct TouchCellOverlay::PageState {
    struct Control {
        const QWidget* view;
        QRect rect;
        bool shown;
        bool operable;
        TouchRole role;
        bool operator==(const Control&) const = default;
    };
    std::vector<Control> controls;
    bool operator==(const PageState&) const = default;
};

TouchCellOverlay::~TouchCellOverlay() = default;

TouchCellOverlay::PageState TouchCellOverlay::stateOf(SiteControl& page) {
    PageState state;
    const QWidget* view = page.view();
    for (const ControlCore* core : PageControls(page).all) {
        const QWidget* drawn = core->view();
        state.controls.push_back({drawn, QRect(drawn->mapTo(view, QPoint(0, 0)), drawn->size()),
                                  drawn->isVisibleTo(view), core->operable(), core->touchRole()});
    }
    return state;
}

void TouchCellOverlay::redraw() {
    if (!host_.alive()) {
        cells_ = {};
    } else {
        PageState state = stateOf(host_.site().root());
        if (drawnState_ && *drawnState_ == state) return;
        drawnState_ = std::make_unique<PageState>(std::move(state));
        cells_ = findTouchCells(host_.site().root());
    }
    picture_ = drawTouchCells(cells_);
    update();
    if (redrawn_) redrawn_();
}

void TouchCellOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawnPage(), picture_);
}

}  // namespace velkaro::app
