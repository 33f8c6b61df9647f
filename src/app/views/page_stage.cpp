// SPDX-License-Identifier: MIT
#include "app/views/page_stage.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace velkaro::app {

PageStage::PageStage(QWidget& page, PageFit fit, QWidget* parent) : QWidget(parent), fit_(fit) {
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    setPalette(dark);
    makeView();
    hold(page);
}

void PageStage::hold(QWidget& page) {
    releasePage();
    page_ = &page;
    pageSize_ = page.size();
    // A page not yet shown stays hidden until its host shows it (a new parent would show it
    // with itself), so that showing it makes its controls reachable by Tab.
    const bool hidden = page.isHidden();
    page.setParent(this);
    page.setHidden(hidden);
    page.lower();  // beneath the view, and whatever lies over it
    if (fit_ == PageFit::ScaleDown) {
        const double smallest =
            std::min(1.0, static_cast<double>(kSmallestPageWidth) / pageSize_.width());
        setMinimumSize(static_cast<int>(std::ceil(pageSize_.width() * smallest)),
                       static_cast<int>(std::ceil(pageSize_.height() * smallest)));
        setMaximumSize(pageSize_);
        updateGeometry();
    }
    fitPage();
}

void PageStage::makeView() {
    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setBackgroundBrush(Qt::black);
    // Filled areas stay aliased: an antialiased edge of a control that paints all of its own
    // pixels would blend with the black beneath it into a seam.
    view_->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    view_->hide();
    view_->installEventFilter(this);
}

PageStage::~PageStage() {
    releasePage();
}

QRect PageStage::drawnPageOnScreen() const {
    const QPoint corner = proxy_ != nullptr
                              ? view_->viewport()->mapToGlobal(view_->mapFromScene(QPointF(0, 0)))
                          : page_ != nullptr ? page_->mapToGlobal(QPoint(0, 0))
                                             : mapToGlobal(QPoint(0, 0));
    return QRect(corner, (QSizeF(pageSize_) * scale_).toSize());
}

void PageStage::releasePage() {
    unembed();
    if (page_ != nullptr) page_->setParent(nullptr);
    page_ = nullptr;
}

bool PageStage::eventFilter(QObject* watched, QEvent* event) {
    // The scene hands keys to the control of the page that has the focus; before Tab has
    // chosen one, the page itself takes Tab and walks its controls as ever.
    if (watched == view_ && event->type() == QEvent::KeyPress && page_ != nullptr &&
        page_->focusWidget() == nullptr) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) page_->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void PageStage::fitPage() {
    if (page_ == nullptr) return;
    const double fits = std::min(static_cast<double>(width()) / pageSize_.width(),
                                 static_cast<double>(height()) / pageSize_.height());
    const double scale = fit_ == PageFit::ScaleDown ? std::min(1.0, fits) : fits;
    if (scale != 1 && scale > 0)
        showScaled(scale);
    else
        showUnscaled();
}

void PageStage::showScaled(double scale) {
    if (proxy_ == nullptr) {
        const bool shown = !page_->isHidden();
        const QPointer<QWidget> focused = page_->focusWidget();
        page_->setParent(nullptr);  // a scene embeds windows only
        proxy_ = scene_->addWidget(page_);
        page_->setVisible(shown);
        view_->show();
        view_->setFocus();
        if (focused != nullptr) focused->setFocus();
    }
    scale_ = scale;
    view_->setGeometry(rect());
    scene_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(page_->size())));
    view_->setTransform(QTransform::fromScale(scale, scale));
}

void PageStage::showUnscaled() {
    if (proxy_ != nullptr) {
        const bool shown = !page_->isHidden();
        const QPointer<QWidget> focused = page_->focusWidget();
        unembed();
        page_->setParent(this);
        page_->setVisible(shown);
        view_->hide();
        if (focused != nullptr && focused != page_) focused->setFocus();
    }
    scale_ = 1;
    const QSize room = size() - page_->size();
    page_->move(std::max(0, room.width() / 2), std::max(0, room.height() / 2));
}

void PageStage::unembed() {
    if (proxy_ == nullptr) return;
    proxy_->setWidget(nullptr);
    delete proxy_.data();
}

}  // namespace velkaro::app
