// SPDX-License-Identifier: MIT
#pragma once
// The desk preview's overlay of the page's touch targets: each operable input's touch cell
// (runtime/widgets/controls/touch_cells.h), the pixels whose press reaches it, filled in a
// colour of its own and edged, and every target whose cell falls short of kSmallestTarget
// where its neighbours would leave it room framed in red. It lies over the page on the
// window's stage, scaled with the page, and takes no press; the page's own pictures (a
// script's screenshot) never hold it.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/hosting/panel_host.h"
#include "app/views/page_stage.h"
#include "runtime/widgets/controls/touch_cells.h"

class QTimer;

namespace velkaro::runtime {
class SiteControl;
}

namespace velkaro::app {

// A target whose cell is smaller than this, in pixels, where nothing but its reach stops
// it, is marked.
inline constexpr int kSmallestTarget = runtime::kSmallestCell;
inline const QColor kSmallTargetColour(208, 0, 0);

using TouchCells = runtime::TouchCells;
using TouchTargetOnPage = runtime::TouchCells::Target;

// Its cell falls short of kSmallestTarget (TouchCells::Target::shortOfSize).
bool isSmall(const TouchTargetOnPage& target);
// The overlay's picture of the cells: transparent where a press reaches nothing; each
// small target framed in kSmallTargetColour just outside its rectangle.
QImage drawTouchCells(const TouchCells& cells);

class TouchCellOverlay : public QWidget {
  public:
    // Lies over the page of `host` as the top child of `stage`, which shows the page;
    // hidden until switched on.
    TouchCellOverlay(PanelHost& host, PageStage& stage);

    ~TouchCellOverlay() override;

    // Switches the overlay on or off. While on it looks at the page every half second and
    // draws the cells again when a control moved, turned up or away, or changed what a
    // press on it does.
    void setOn(bool on);
    // The page was created anew: the overlay draws its cells.
    void pageCreated();
    // Where it draws the page's cells: the page as the stage draws it.
    QRect drawnPage() const;
    // `redrawn` is called after each drawing.
    void setRedrawn(std::function<void()> redrawn) { redrawn_ = std::move(redrawn); }
    // The cells it draws now, and its picture of them.
    const TouchCells& cells() const { return cells_; }
    const QImage& picture() const { return picture_; }

  private:
    struct PageState;
    static PageState stateOf(runtime::SiteControl& page);
    void redraw();
    // Covers the stage, above the page and the view that may show it.
    void followStage();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    PanelHost& host_;
    PageStage& stage_;
    QTimer* timer_ = nullptr;
    TouchCells cells_;
    QImage picture_;
    std::function<void()> redrawn_;
    std::unique_ptr<PageState> drawnState_;  // of the page as last drawn
};

}  // namespace velkaro::app
