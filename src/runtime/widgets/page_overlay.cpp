// SPDX-License-Identifier: MIT
#include "runtime/widgets/page_overlay.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "base/panel_look.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/fonts/fonts.h"
#include "runtime/widgets/header_band.h"

namespace velkaro::runtime {

namespace {

// Builds a view as a child widget covering the page, with a raised frame in it that holds the
// title and the content. The constructor leaves it hidden; present() lays it out and shows it once
// the content is in. fit() centres the frame below the header band, and the event filter calls it
// again when the page is resized. Sizes go through scaled(), so fonts and keys follow the page's
// width at the time they are made. Closing keys and Escape end in dismiss() unless escape() is
// overridden.
constexpr int kMargin = 8;
// The width of the smallest page, for which the views are laid out.
constexpr int kSmallestPage = 800;
// The panel font's sizes in pixels on the smallest page: of the text, and of the keys.
constexpr int kTextPixels = 16;
constexpr int kKeyPixels = 19;
constexpr int kClosingKeyWidth = 120;

// A frame in the panel's grey with a raised edge.
class RaisedFrame : public QFrame {
  public:
    using QFrame::QFrame;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette::colour(palette::Role::KeyFace));
        drawEdge(painter, rect(), Edge::Raised, 3);
    }
};

}  // namespace

PageOverlay::PageOverlay(QWidget& page, const QString& title)
    : QWidget(&page), page_(page), frame_(new RaisedFrame(this)) {
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, palette::colour(palette::Role::Text));
    colours.setColor(QPalette::Text, palette::colour(palette::Role::Text));
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Button, palette::colour(palette::Role::KeyFace));
    colours.setColor(QPalette::ButtonText, palette::colour(palette::Role::Text));
    // These follow the calls without a colour group, which set the role for every group and would
    // overwrite the disabled colours if they came later.
    colours.setColor(QPalette::Disabled, QPalette::ButtonText,
                     palette::colour(palette::Role::Locked));
    colours.setColor(QPalette::Disabled, QPalette::WindowText,
                     palette::colour(palette::Role::Locked));
    setPalette(colours);
    QFont text = qtFont(host::Font{kPanelFont, 12});
    // Set in pixels, not points, because the heading below derives its size from pixelSize(): 16
    // gives 24 on the smallest page.
    text.setPixelSize(scaled(kTextPixels));
    setFont(text);
    auto* outer = new QVBoxLayout(frame_);
    outer->setContentsMargins(14, 8, 14, 14);
    outer->setSpacing(4);
    auto* heading = new QLabel(title, frame_);
    QFont bold = font();
    bold.setPixelSize(bold.pixelSize() * 3 / 2);
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(heading);
    content_ = new QVBoxLayout;
    content_->setSpacing(6);
    outer->addLayout(content_);
    page_.installEventFilter(this);
    // After the page's keyboard, so that Tab is the view's while it stands over the page.
    QApplication::instance()->installEventFilter(this);
    // Without an explicit hide, Qt would show this child along with the page if the page is not
    // yet visible.
    hide();
}

void PageOverlay::present(QWidget* focus) {
    // The geometry is set before show(), so that the view does not first appear at a stale size.
    fit();
    show();
    raise();
    (focus ? focus : this)->setFocus();
}

int PageOverlay::scaled(int pixels) const {
    // Multiplied before dividing, to keep the fraction: 48 on a page 1280 wide gives 61440 / 800 =
    // 76. A page narrower than 800 keeps the given pixels.
    return std::max(pixels, pixels * page_.width() / kSmallestPage);
}

QPushButton* PageOverlay::key(const QString& caption) {
    auto* key = new QPushButton(caption, frame_);
    key->setFocusPolicy(Qt::NoFocus);
    QFont face = qtFont(host::Font{kPanelFont, 14});
    face.setPixelSize(scaled(kKeyPixels));
    key->setFont(face);
    key->setMinimumSize(scaled(kKeySize), scaled(kKeySize));
    return key;
}

void PageOverlay::addClosingKey(const QString& caption) {
    auto* keys = new QHBoxLayout;
    QPushButton* close = key(caption);
    close->setMinimumWidth(scaled(kClosingKeyWidth));
    connect(close, &QPushButton::clicked, this, [this] { dismiss(); });
    keys->addStretch();
    keys->addWidget(close);
    content_->addLayout(keys);
}

void PageOverlay::dismiss() {
    // Hidden at once, but deleted later: the call can come from the click of a key inside this
    // view, which must outlive its own signal.
    hide();
    deleteLater();
}

void PageOverlay::fit() {
    setGeometry(page_.rect());
    // QRect takes its bottom right corner as inclusive, hence the - 1. With a page of 800 x 600
    // and a band whose bottom is 59, the room runs from (8, 68) to (791, 591), 784 x 524 pixels.
    const QRect room(QPoint(kMargin, headerBand(page_).band.bottom() + 1 + kMargin),
                     QPoint(width() - 1 - kMargin, height() - 1 - kMargin));
    // Content that wants more than the room is cut to it, so the offsets below cannot be negative.
    // A frame of 400 x 300 in that room is offset by (192, 112) and stands at (200, 180).
    const QSize wanted = frame_->sizeHint().boundedTo(room.size());
    frame_->setGeometry(QRect(room.topLeft() + QPoint((room.width() - wanted.width()) / 2,
                                                      (room.height() - wanted.height()) / 2),
                              wanted));
}

bool PageOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &page_ && event->type() == QEvent::Resize) fit();
    // Tab stays in the view: none of the page's inputs beneath it takes the keyboard.
    if (event->type() == QEvent::KeyPress && isVisible()) {
        // The application's filter also sees keys for other windows and for objects that are no
        // widgets; the tests below let those pass.
        const int key = static_cast<const QKeyEvent&>(*event).key();
        auto* widget = qobject_cast<QWidget*>(watched);
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && widget != nullptr &&
            (widget == &page_ || page_.isAncestorOf(widget))) {
            if (!isAncestorOf(QApplication::focusWidget()))
                (focusWidget() != nullptr ? focusWidget() : this)->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A touch beside the view reaches nothing beneath it.
void PageOverlay::mousePressEvent(QMouseEvent* event) {
    // An event left unaccepted would be passed on to the parent widget, which is the page.
    event->accept();
}

void PageOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    // QWidget ignores the key, so Qt offers it to the parent next.
    QWidget::keyPressEvent(event);
}

}  // namespace velkaro::runtime
