// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/control_core.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/panel_look.h"

namespace velkaro::runtime {

namespace {
// The font of a text-bearing control whose design gives none.
constexpr float kDefaultFontSize = 8;

// A press, release or key: the operator's input that a control handles.
bool isOperatorInput(QEvent::Type type) {
    // Qt sends a double-click event in place of the second of two quick presses, so it counts as a
    // press here.
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseButtonRelease || type == QEvent::KeyPress;
}

// The operator interface hears of an action of the operator's from its beginning to its end.
class OperatorAction {
  public:
    explicit OperatorAction(OperatorInterface& operatorInterface)
        : operatorInterface_(operatorInterface) {
        operatorInterface_.beginOperatorAction();
    }
    // Ending in the destructor covers each way out of the handler, exceptions included. Copies are
    // forbidden because a copy would end the same action twice.
    ~OperatorAction() { operatorInterface_.endOperatorAction(); }
    OperatorAction(const OperatorAction&) = delete;
    OperatorAction& operator=(const OperatorAction&) = delete;

  private:
    // Refers to the interface itself and not to the control, so the action can still be ended
    // after a handler has deleted the control.
    OperatorInterface& operatorInterface_;
};

}  // namespace

ControlView::ControlView(ControlCore& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {}

void ControlView::paintEvent(QPaintEvent*) {
    if (owner_ == nullptr) return;
    QPainter painter(this);
    owner_->paint(painter);
}

// Mouse input is looked at here, ahead of the specific handlers, because QWidget::event drops it
// for a disabled widget and mousePressEvent would not hear of a touch on a locked control. The
// action opened below lasts until this function returns, so it also spans the handlers that
// QWidget::event calls.
bool ControlView::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // What the handler of an operator's press, release or key changes is not yet stored.
    std::optional<OperatorAction> action;
    if (owner_ != nullptr && isOperatorInput(type))
        action.emplace(owner_->context().operatorInterface);
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!press && type != QEvent::MouseButtonRelease) return QWidget::event(event);
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return QWidget::event(event);
    // The release of a locked touch goes nowhere, as its press went nowhere else.
    if (!press && std::exchange(lockedPress_, false)) {
        event->accept();
        return true;
    }
    // isEnabled() is also false when a parent is disabled, so a control on a locked frame takes
    // the locked path too.
    if (!press || owner_ == nullptr || isEnabled()) return QWidget::event(event);
    QPointer<ControlView> self(this);  // the handler may take the control away
    const bool answered = owner_->raiseLockedTouch();
    if (self == nullptr) return true;
    // With no answer the disabled widget leaves the press unhandled, and Qt offers it to the
    // parent.
    if (!answered) return QWidget::event(event);
    // Remembered until the release: if the handler has enabled the control in the meantime, that
    // release is still swallowed above and does not reach mouseReleaseEvent.
    lockedPress_ = true;
    event->accept();
    return true;
}

void ControlView::mousePressEvent(QMouseEvent* event) {
    if (owner_ != nullptr && owner_->touchRole() == TouchRole::Passive) {
        // An ignored mouse event is passed on by Qt to the parent widget, so a touch on a passive
        // control reaches what lies beneath it.
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton || owner_ == nullptr || !owner_->operable()) return;
    // Set before the owner is told, because its handler may delete this view; no member is touched
    // after that call.
    pressed_ = true;
    owner_->pressed(event->position().toPoint());
}

void ControlView::mouseReleaseEvent(QMouseEvent* event) {
    if (owner_ != nullptr && owner_->touchRole() == TouchRole::Passive) {
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton || !pressed_) return;
    // Cleared before the handlers run, so input arriving while they run does not find the old
    // press still pending.
    pressed_ = false;
    const QPoint at = event->position().toPoint();
    // The click's handler may take the control away.
    QPointer<ControlView> self(this);
    // Sliding off the control before letting go, or losing operability in between, cancels the
    // click; released() below still runs, so the pressed state ends either way.
    if (owner_ != nullptr && owner_->operable() && rect().contains(at)) owner_->clicked(at);
    if (self != nullptr && owner_ != nullptr) owner_->released();
}

void ControlView::keyPressEvent(QKeyEvent* event) {
    // A key the control does not use is ignored, which lets Qt offer it to the parent.
    if (owner_ == nullptr || !owner_->operable() || !owner_->keyPressed(*event)) event->ignore();
}

void ControlView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (owner_ != nullptr) owner_->focusGained();
}

void ControlView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (owner_ != nullptr) owner_->focusLost();
}

ControlCore::ControlCore(const ControlSetup& setup, std::string typeName, Drawn drawn)
    : left_(setup.placement.left),
      top_(setup.placement.top),
      width_(setup.placement.width),
      height_(setup.placement.height),
      font_(setup.placement.font),
      context_(setup.context),
      typeName_(std::move(typeName)),
      scriptName_(setup.scriptName),
      twipsPerPixelX_(setup.context.screen.twipsPerPixelX()),
      twipsPerPixelY_(setup.context.screen.twipsPerPixelY()) {
    properties_.add(
        "ForeColor", Kind::Colour, [this] { return Variant(foreColor_); },
        [this](const Variant& v) { setColour(foreColor_, v.toLong()); });
    properties_.add(
        "BackColor", Kind::Colour, [this] { return Variant(backColor_); },
        [this](const Variant& v) { setColour(backColor_, v.toLong()); });
    // A control that is not drawn keeps its properties and placement but has no view, which is why
    // the methods below test view_ first.
    if (drawn == Drawn::No) return;
    view_ = new ControlView(*this, setup.parent);
    view_->setObjectName(QString::fromStdString(scriptName_));
    placeView();
    // A window of its own stays hidden until its host shows it.
    if (setup.parent != nullptr) view_->setVisible(setup.placement.visible);
}

ControlCore::~ControlCore() {
    if (view_ == nullptr) return;
    // The view points back to this object, so that link is cut before the view is deleted.
    view_->detach();
    delete view_.data();
}

bool ControlCore::operable() const {
    if (view_ == nullptr) return false;
    // Visibility is asked relative to the window, so a control counts as shown while its window is
    // not yet on screen, but not when a parent between them is hidden.
    const bool shownOnPage = view_->isWindow() || view_->isVisibleTo(view_->window());
    return shownOnPage && view_->isEnabled();
}

void ControlCore::paint(QPainter&) {}
void ControlCore::pressed(QPoint) {}
void ControlCore::clicked(QPoint) {}
void ControlCore::released() {}
void ControlCore::focusLost() {}

QRect ControlCore::focusRect() const {
    return view_ != nullptr ? view_->rect() : QRect();
}

void ControlCore::focusGained() {}

// Plays a whole touch at the centre of the view: press, click, release. It does so only for a
// touch target and while the operator interface shows its keyboard; otherwise false lets the view
// pass the key on.
bool ControlCore::keyPressed(const QKeyEvent& key) {
    const bool activates =
        key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (!activates || touchRole() != TouchRole::Target ||
        !context_.operatorInterface.keyboardShown())
        return false;
    const QPoint centre = view_->rect().center();
    QPointer<QWidget> alive(view_.data());
    pressed(centre);
    if (operable()) clicked(centre);
    if (alive != nullptr) released();
    return true;
}
void ControlCore::sizeChanged() {}

bool ControlCore::shown() const {
    // isHidden() looks at the control's own flag: one on a hidden page still reads as shown,
    // whereas operable() refuses it.
    return view_ != nullptr && !view_->isHidden();
}

void ControlCore::show(bool visible) {
    if (view_ == nullptr || shown() == visible) return;
    view_->setVisible(visible);
}

bool ControlCore::enabledFlag() const {
    // The attribute is set by disabling this very widget. isEnabled() would also report a disabled
    // parent, so an enabled control on a locked frame would wrongly read as disabled.
    return view_ == nullptr || !view_->testAttribute(Qt::WA_ForceDisabled);
}

void ControlCore::enable(bool enabled) {
    if (view_ != nullptr) view_->setEnabled(enabled);
}

void ControlCore::moveLeft(float twips) {
    if (twips == left_) return;
    // Kept in twips, unrounded, so a value read back is the one written and small moves add up
    // even when each is less than a pixel.
    left_ = twips;
    placeView();
}

void ControlCore::moveTop(float twips) {
    if (twips == top_) return;
    top_ = twips;
    placeView();
}

void ControlCore::resizeWidth(float twips) {
    if (twips == width_) return;
    width_ = twips;
    placeView();
    // Called after the view has its new geometry, so the control can lay itself out by it.
    sizeChanged();
}

void ControlCore::resizeHeight(float twips) {
    if (twips == height_) return;
    height_ = twips;
    placeView();
    sizeChanged();
}

void ControlCore::focus() {
    if (view_ != nullptr) view_->setFocus();
}

int ControlCore::pixelsX(float twips) const {
    return static_cast<int>(std::lround(twips / twipsPerPixelX_));
}

int ControlCore::pixelsY(float twips) const {
    return static_cast<int>(std::lround(twips / twipsPerPixelY_));
}

void ControlCore::placeView() {
    if (view_ == nullptr) return;
    // Both edges are rounded, so that controls that meet in twips meet in pixels.
    const int x = pixelsX(left_);
    const int y = pixelsY(top_);
    // At 15 twips to the pixel, a control at 100 that is 100 wide runs from 7 to 13 and gets 6
    // pixels; its neighbour at 200 starts at 13. Rounding the width by itself would give 7 and
    // overlap it by one. A negative extent becomes 0.
    QSize size(std::max(0, pixelsX(left_ + width_) - x), std::max(0, pixelsY(top_ + height_) - y));
    // A view made of laid-out parts is not squeezed below their minimum, so it can be larger on
    // screen than width_ and height_ say.
    if (const QLayout* parts = view_->layout()) size = size.expandedTo(parts->totalMinimumSize());
    view_->setGeometry(QRect(QPoint(x, y), size));
}

void ControlCore::repaint() {
    if (view_ != nullptr) view_->update();
}

void ControlCore::setColour(Colour& member, Colour value) {
    if (member == value) return;
    member = value;
    repaint();
}

void ControlCore::addFontProperties() {
    // Gaps in the design's font are filled before the properties exist, so reading them gives the
    // font in use; a size of zero or less counts as not given.
    if (font_.name.empty()) font_.name = kPanelFont;
    if (font_.size <= 0) font_.size = kDefaultFontSize;
    properties_.add(
        "FontSize", Kind::Number, [this] { return Variant(font_.size); },
        [this](const Variant& v) {
            // The change is made on a copy, because changeFont compares it with font_; written
            // straight into font_, it would look like no change and nothing would be repainted.
            host::Font font = font_;
            font.size = v.toSingle();
            changeFont(font);
        });
    properties_.add(
        "FontName", Kind::Text, [this] { return Variant(font_.name); },
        [this](const Variant& v) {
            host::Font font = font_;
            font.name = v.toString();
            changeFont(font);
        });
}

void ControlCore::changeFont(const host::Font& font) {
    if (font.name == font_.name && font.size == font_.size && font.bold == font_.bold &&
        font.charset == font_.charset && font.weight == font_.weight)
        return;
    font_ = font;
    repaint();
}

void addExtenderProperties(Registry& table, host::Control& control) {
    // The accessors keep this pointer, so the control must live as long as the table's entries are
    // used.
    host::Control* c = &control;
    table.add(
        "Visible", Kind::Number, [c] { return Variant(c->visible()); },
        [c](const Variant& v) { c->setVisible(v.toBoolean()); });
    table.add(
        "Enabled", Kind::Number, [c] { return Variant(c->enabled()); },
        [c](const Variant& v) { c->setEnabled(v.toBoolean()); });
    table.add(
        "Left", Kind::Number, [c] { return Variant(c->left()); },
        [c](const Variant& v) { c->setLeft(v.toSingle()); });
    table.add(
        "Top", Kind::Number, [c] { return Variant(c->top()); },
        [c](const Variant& v) { c->setTop(v.toSingle()); });
    table.add(
        "Width", Kind::Number, [c] { return Variant(c->width()); },
        [c](const Variant& v) { c->setWidth(v.toSingle()); });
    table.add(
        "Height", Kind::Number, [c] { return Variant(c->height()); },
        [c](const Variant& v) { c->setHeight(v.toSingle()); });
}

ControlCore* coreOf(const host::Control* control) {
    // Gives null for a null pointer and for a control not built on ControlCore, so callers must
    // test the result.
    return dynamic_cast<ControlCore*>(const_cast<host::Control*>(control));
}

}  // namespace velkaro::runtime
