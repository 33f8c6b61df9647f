// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/user_control_site.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "base/indexed_name.h"
#include "base/text.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/touch_cells.h"

namespace velkaro::runtime {

SiteControl::SiteControl(const ControlSetup& setup, std::string typeName)
    : ControlImpl(setup, std::move(typeName)),
      surface_(*view(), twipsPerPixelX(), twipsPerPixelY(),
               recordingOf(context().operatorInterface, scriptName())),
      placedWidth_(setup.placement.width),
      placedHeight_(setup.placement.height) {
    properties_.add("Picture", Kind::Picture,
                    [this] { return Variant(picturePath(surface_.picture())); });
    // It paints every pixel of its own, so that a repaint of it never repaints what lies
    // beneath (a waving flag repaints its display alone, not the page).
    view()->setAttribute(Qt::WA_OpaquePaintEvent);
}

SiteControl::~SiteControl() {
    // Children go in the reverse order of their making, so that none outlives the
    // container it lies in.
    while (!children_.empty()) children_.pop_back();
}

void SiteControl::takePlacedExtent() {
    resizeWidth(placedWidth_);
    resizeHeight(placedHeight_);
}

host::Control* SiteControl::child(std::string_view segment) const {
    const IndexedName wanted = splitIndexedName(segment);
    if (wanted.hasIndex && !wanted.indexValid) return nullptr;
    for (const Child& c : children_)
        if (c.index == wanted.index && equalsIgnoringCase(c.name, wanted.base)) return c.control;
    return nullptr;
}

std::vector<host::Control*> SiteControl::children() const {
    std::vector<host::Control*> result;
    for (const Child& c : children_) result.push_back(c.control);
    return result;
}

void SiteControl::setVisible(bool visible) {
    const bool turnsVisible = visible && !shown();
    show(visible);
    if (!turnsVisible) return;
    for (const Child& c : children_)
        if (c.owner && c.owner->view() && c.owner->touchRole() == TouchRole::Target)
            c.owner->view()->setFocusPolicy(Qt::TabFocus);
    raise(onShow);
}

void SiteControl::paint(QPainter& painter) {
    painter.fillRect(view()->rect(), qtColour(backColor_));
    surface_.paint(painter);
}

namespace {

// A press or a release of the left button at `at` of `widget`, through Qt's event system.
void sendButton(QWidget& widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The Windows key code of a key the page may handle; 0 for any other.
std::int16_t windowsKeyCode(int key) {
    switch (key) {
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        default:
            return 0;
    }
}

}  // namespace

void SiteControl::pressed(QPoint at) {
    touched_ = nullptr;
    ControlCore* target = touchTarget(*this, at);
    if (target == nullptr) return;
    // The finger lands on the target's nearest pixel.
    const QRect rect = rectOnSite(*this, *target);
    touchedAt_ = QPoint(std::clamp(at.x(), rect.left(), rect.right()),
                        std::clamp(at.y(), rect.top(), rect.bottom())) -
                 rect.topLeft();
    touched_ = target->view();
    sendButton(*touched_, QEvent::MouseButtonPress, touchedAt_);
}

void SiteControl::clicked(QPoint) {
    if (touched_ != nullptr) {
        QPointer<QWidget> target = std::exchange(touched_, nullptr);
        sendButton(*target, QEvent::MouseButtonRelease, touchedAt_);
        return;
    }
    raise(onClick);
}

bool SiteControl::keyPressed(const QKeyEvent& key) {
    if (onKeyDown) {
        if (const std::int16_t code = windowsKeyCode(key.key())) {
            raise(onKeyDown, code);
            return true;
        }
    }
    return ControlCore::keyPressed(key);
}

void SiteControl::sizeChanged() {
    raise(onResize);
}

}  // namespace velkaro::runtime
