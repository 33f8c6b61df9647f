// SPDX-License-Identifier: MIT
#pragma once
// The window's stage for the page: the page at its own size in the middle of the room it is
// given, black around it. A stage that fits the page shows it scaled, its aspect kept and
// centred, in a room of another size: scaled down only in a window smaller than the page,
// so that nothing of it (the footer with OK and ESC least of all) is cut off, and down or up
// on a kiosk's screen, so that the page fills it. The page then lies in a graphics scene
// whose view maps every press, touch and key into page pixels: the page, its controls and
// its touch cells go on working in page pixels, and nothing the page draws moves.

#include <QPointer>
#include <QSize>
#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

namespace velkaro::app {

// How the stage fits the page to its room: scaled down where the room is smaller than the
// page, or scaled down or up to the room (a kiosk's screen).
enum class PageFit { ScaleDown, ScaleToRoom };

// The narrowest a fitted page is drawn, in pixels: half the width of the design page (1280),
// where the smallest caption of every layout is still about 7 pixels high.
inline constexpr int kSmallestPageWidth = 640;

class PageStage : public QWidget {
  public:
    // Puts `page` (not owned) on the stage. Scaling down, the stage takes at least the page
    // scaled to kSmallestPageWidth and at most the page's own size.
    PageStage(QWidget& page, PageFit fit, QWidget* parent);
    ~PageStage() override;

    // The scale the page is drawn at: 1 in a room of its size.
    double scale() const { return scale_; }
    // The page as drawn (scaled or not), on the screen.
    QRect drawnPageOnScreen() const;
    // Gives the page back: from now on it is no child of the stage's.
    void releasePage();
    // Puts another page (not owned) on the stage, in place of one released, with the
    // stage's limits of its size.
    void hold(QWidget& page);

  private:
    QSize sizeHint() const override { return pageSize_; }
    void resizeEvent(QResizeEvent*) override { fitPage(); }
    // The page scaled or at its own size, as the stage's room asks.
    void fitPage();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The page drawn at `scale` in the view, and at its own size on the stage itself.
    void showScaled(double scale);
    void showUnscaled();
    // Takes the page out of the view's scene.
    void unembed();
    // The view that shows the page scaled, hidden until it does.
    void makeView();

    QPointer<QWidget> page_;
    PageFit fit_;
    QSize pageSize_;
    double scale_ = 1;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QPointer<QGraphicsProxyWidget> proxy_;  // holds the page while it is scaled
};

}  // namespace velkaro::app
