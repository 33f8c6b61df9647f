// SPDX-License-Identifier: MIT
#include "app/desk/desk_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <functional>

#include "runtime/widgets/controls/user_control_site.h"

namespace velkaro::app {

namespace {

using runtime::ControlCore;
using runtime::SiteControl;
using runtime::TouchRole;

// Finds the page's touch cells, paints them into a picture of the page's own size and lays that,
// scaled, over the stage. A timer drives it while it is on: each tick takes a snapshot of the
// controls and compares it with the one last drawn, and only a difference leads to new cells, a
// new picture and the callback. Dropping the stored snapshot is how other methods force a drawing.
// The overlay's geometry is kept apart from this, following the stage's own events.
constexpr int kLookMs = 500;
constexpr int kCellAlpha = 70;
constexpr int kEdgeAlpha = 230;
constexpr int kSmallFrame = 2;

// A cell's fill and edge, a hue of its own for each target.
struct CellColours {
    // Both are premultiplied, as the picture's format demands of pixels written straight into its
    // lines.
    QRgb fill, edge;
    explicit CellColours(std::size_t index) {
        // Steps of 137 degrees keep consecutive targets far apart in hue: 0, 137, 274, then 411 %
        // 360 = 51. As 137 and 360 share no factor, a hue returns only after 360 targets.
        const QColor hue = QColor::fromHsv(static_cast<int>(index * 137 % 360), 200, 220);
        const QColor dark = hue.darker(160);
        fill = qPremultiply(qRgba(hue.red(), hue.green(), hue.blue(), kCellAlpha));
        edge = qPremultiply(qRgba(dark.red(), dark.green(), dark.blue(), kEdgeAlpha));
    }
};

// Every drawn control of the page's tree, the page first.
std::vector<const ControlCore*> drawnControls(const SiteControl& page) {
    std::vector<const ControlCore*> all{&page};
    std::function<void(const SiteControl&)> add = [&](const SiteControl& site) {
        for (host::Control* child : site.children()) {
            const ControlCore* core = runtime::coreOf(child);
            if (core == nullptr || core->view() == nullptr) continue;
            all.push_back(core);
            if (const auto* inner = dynamic_cast<const SiteControl*>(core)) add(*inner);
        }
    };
    add(page);
    return all;
}

}  // namespace

bool isSmall(const TouchTargetOnPage& target) {
    return target.shortOfSize;
}

QImage drawTouchCells(const TouchCells& cells) {
    const int width = cells.size.width(), height = cells.size.height();
    QImage picture(cells.size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    std::vector<CellColours> colours;
    for (std::size_t i = 0; i < cells.targets.size(); ++i) colours.emplace_back(i);
    // The index of the target that a press at this pixel reaches, negative for none. Pixels
    // outside the page count as none, so a cell touching the page's border gets an edge there too.
    auto cellAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        return cells.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int index = cellAt(x, y);
            if (index < 0) continue;
            // An edge pixel has at least one of its four direct neighbours in another cell or in
            // none; diagonal neighbours do not count.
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
    // Presses pass through to the page below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    connect(timer_, &QTimer::timeout, this, [this] { redraw(); });
    stage_.installEventFilter(this);
    followStage();
}

// Forgetting the drawn state makes the first look draw even if the page has not changed since the
// overlay was last on. Drawing comes before showing, so the first paint already has the current
// picture.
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

// The state must be dropped, since it belongs to controls that are gone. While hidden nothing is
// drawn; switching on does that later.
void TouchCellOverlay::pageCreated() {
    drawnState_.reset();
    followStage();
    if (isVisible()) redraw();
}

// Goes through screen coordinates, because the page may be drawn by another widget than the stage.
// Empty while no page is alive.
QRect TouchCellOverlay::drawnPage() const {
    if (!host_.alive()) return {};
    const QRect page = stage_.drawnPageOnScreen();
    return QRect(mapFromGlobal(page.topLeft()), page.size());
}

// Raised each time, as a child added to the stage later would otherwise lie above the overlay.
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
    // The event is only observed; the stage still handles it.
    return false;
}

// What the cells follow from: each control's place on the page, whether it is shown,
// operable and locked, and what a press on it does.
struct TouchCellOverlay::PageState {
    struct Control {
        // Tells controls apart by address; a stored state must not follow it, as the widget may be
        // gone by then.
        const QWidget* view;
        QRect rect;
        bool shown;
        bool operable;
        bool locked;
        TouchRole role;
        bool operator==(const Control&) const = default;
    };
    std::vector<Control> controls;
    bool operator==(const PageState&) const = default;
};

// Defined here, where PageState is complete, as the unique_ptr needs to delete it.
TouchCellOverlay::~TouchCellOverlay() = default;

TouchCellOverlay::PageState TouchCellOverlay::stateOf(SiteControl& page) {
    PageState state;
    const QWidget* view = page.view();
    for (const ControlCore* core : drawnControls(page)) {
        const QWidget* drawn = core->view();
        // Places are relative to the page's view, so moving or scaling the window changes no
        // state, and visibility is judged within the page alone, whether or not the window is on
        // screen.
        state.controls.push_back({drawn, QRect(drawn->mapTo(view, QPoint(0, 0)), drawn->size()),
                                  drawn->isVisibleTo(view), core->operable(), core->locked(),
                                  core->touchRole()});
    }
    return state;
}

void TouchCellOverlay::redraw() {
    if (!host_.alive()) {
        cells_ = {};
    } else {
        PageState state = stateOf(host_.site().root());
        // Nothing changed: the costlier search for cells, the painting and the callback are all
        // skipped.
        if (drawnState_ && *drawnState_ == state) return;
        drawnState_ = std::make_unique<PageState>(std::move(state));
        cells_ = runtime::touchCells(host_.site().root());
    }
    picture_ = drawTouchCells(cells_);
    update();
    if (redrawn_) redrawn_();
}

void TouchCellOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture has one pixel for each page pixel; drawing it into the page's rectangle on the
    // stage scales it as the page is scaled.
    painter.drawImage(drawnPage(), picture_);
}

}  // namespace velkaro::app
