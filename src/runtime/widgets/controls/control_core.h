// SPDX-License-Identifier: MIT
#pragma once
// The shared base of every control of the runtime: the container's extender (Visible,
// Enabled, Left, Top, Width, Height in twips, kept exactly as set), the table through which
// late binding reaches the control's properties by name, its colours and font, and the
// widget that draws it. Each kind derives from ControlImpl<its host interface>.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "base/panel_look.h"
#include "base/registry.h"
#include "host/controls.h"
#include "host/user_control.h"
#include "runtime/widgets/controls/control_context.h"

namespace velkaro::runtime {

class ControlCore;

// What a control is made with.
struct ControlSetup {
    const ControlContext& context;
    QWidget* parent = nullptr;  // the widget it lies on; nullptr: a window of its own
    std::string scriptName;     // "Sollwert(8)", "Selection.Fahne(2)"; "" for the page
    host::Placement placement;
};

enum class Drawn { Yes, No };

// What a press on a control does.
enum class TouchRole {
    Target,   // it reacts to the press: an input, a switch, a key
    Passive,  // it only shows (a label, a frame): the press goes on to what lies beneath
    Keeps,    // it takes the press and hands it to no one (a dialog, a panel)
};

// Raises an event: calls the handler, if one is set, on a copy, so that the handler may
// replace itself while it runs.
template <class Handler, class... Args>
void raise(const Handler& handler, Args... args) {
    if (!handler) return;
    Handler call = handler;
    call(args...);
}

// The widget of a drawn control. It paints and takes the mouse through its control and
// hands on nothing while the control cannot be reached by the operator. A press on it while
// it is disabled, which Qt would pass on to its container, is its control's locked touch
// when the control has a handler for one.
class ControlView : public QWidget {
  public:
    ControlView(ControlCore& owner, QWidget* parent);
    // The control is going away: from now on the view calls nothing.
    void detach() { owner_ = nullptr; }
    // Its control, nullptr once it went.
    ControlCore* owner() const { return owner_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    ControlCore* owner_;
    bool pressed_ = false;
    bool lockedPress_ = false;  // the press was a locked touch: its release goes nowhere
};

class ControlCore {
  public:
    ControlCore(const ControlSetup& setup, std::string typeName, Drawn drawn);
    virtual ~ControlCore();
    ControlCore(const ControlCore&) = delete;
    ControlCore& operator=(const ControlCore&) = delete;

    // The widget that draws the control, owned by it; nullptr for a control that is not
    // drawn (a timer, the language selector).
    QWidget* view() const { return view_; }
    const std::string& scriptName() const { return scriptName_; }
    // True when the operator can reach the control: it and every container it lies in are
    // shown and enabled (the page window itself need not be on the screen).
    bool operable() const;
    // What a press on it does; a kind whose press raises an event is a target while a
    // handler is set.
    virtual TouchRole touchRole() const { return TouchRole::Keeps; }
    // Whether the control is locked while it is enabled (a switch without Freigabe): a press
    // on it explains the lock and operates nothing, and it owns no touch cell.
    virtual bool locked() const { return false; }
    // Raises host::Control::onLockedTouch: whether a handler answered the touch.
    virtual bool raiseLockedTouch() = 0;
    // Whether a handler for onLockedTouch is set.
    virtual bool answersLockedTouch() const = 0;
    // Where the keyboard's choice lies in the control's widget while it has the focus: the
    // whole of it, or a part (the footer's chosen key). The page frames it (keyboard_focus.h).
    virtual QRect focusRect() const;

  protected:
    friend class ControlView;

    // What the widget's events mean for the control. `clicked` follows a release where
    // the press was made. Only called while the control is operable (paint always).
    virtual void paint(QPainter& painter);
    virtual void pressed(QPoint at);
    virtual void clicked(QPoint at);
    // The press ended, inside the control or not (after clicked()).
    virtual void released();
    virtual void focusGained();
    virtual void focusLost();
    // A key pressed while the control has the focus (and is operable); false passes it on
    // to the container. A target takes Space and Enter as a touch at its centre, while the
    // keyboard shows where it is (OperatorInterface::keyboardShown).
    virtual bool keyPressed(const QKeyEvent& key);
    // Called after Width or Height changed.
    virtual void sizeChanged();

    const ControlContext& context() const { return context_; }
    const std::string& kind() const { return typeName_; }

    // The extender.
    bool shown() const;
    void show(bool visible);
    bool enabledFlag() const;
    void enable(bool enabled);
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // twips
    void moveLeft(float twips);
    void moveTop(float twips);
    void resizeWidth(float twips);
    void resizeHeight(float twips);
    void focus();

    // Pixels of a twips length on this screen.
    int pixelsX(float twips) const;
    int pixelsY(float twips) const;
    float twipsPerPixelX() const { return twipsPerPixelX_; }
    float twipsPerPixelY() const { return twipsPerPixelY_; }

    // Schedules a repaint.
    void repaint();
    // Assigns a colour and repaints; nothing when it does not change.
    void setColour(Colour& member, Colour value);

    // The font of a text-bearing kind, with its properties FontSize and FontName; a kind
    // calls addFontProperties() once in its constructor.
    host::Font font_;
    void addFontProperties();
    void changeFont(const host::Font& font);

    Registry properties_;
    Colour foreColor_ = rgb(0, 0, 0);
    Colour backColor_ = kNeutralGrey;

    // Places the widget at the extender's place; a control whose parts need more room (a
    // dialog's keys of a finger's size) is drawn larger, its top left corner where placed.
    void placeView();

  private:
    ControlContext context_;
    std::string typeName_;
    std::string scriptName_;
    float twipsPerPixelX_;
    float twipsPerPixelY_;
    QPointer<ControlView> view_;
};

// Registers the extender's properties (Visible, Enabled, Left, Top, Width, Height) through
// the control's own methods, so that a kind's overrides take part.
void addExtenderProperties(Registry& table, host::Control& control);

// The runtime's base of a host control, or nullptr for one the runtime did not make.
ControlCore* coreOf(const host::Control* control);

// host::Control implemented on the shared base.
template <class Interface>
class ControlImpl : public Interface, public ControlCore {
  public:
    ControlImpl(const ControlSetup& setup, std::string typeName, Drawn drawn = Drawn::Yes)
        : ControlCore(setup, std::move(typeName), drawn) {
        addExtenderProperties(properties_, *this);
    }

    std::string typeName() const override { return kind(); }
    const Registry& names() const override { return properties_; }
    Variant property(std::string_view name) const override { return properties_.get(name); }
    void setProperty(std::string_view name, const Variant& value) override {
        properties_.set(name, value);
    }
    bool visible() const override { return shown(); }
    void setVisible(bool visible) override { show(visible); }
    bool enabled() const override { return enabledFlag(); }
    void setEnabled(bool enabled) override { enable(enabled); }
    float left() const override { return left_; }
    float top() const override { return top_; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    void setLeft(float twips) override { moveLeft(twips); }
    void setTop(float twips) override { moveTop(twips); }
    void setWidth(float twips) override { resizeWidth(twips); }
    void setHeight(float twips) override { resizeHeight(twips); }
    void setFocus() override { focus(); }
    bool answersLockedTouch() const override { return static_cast<bool>(this->onLockedTouch); }
    bool raiseLockedTouch() override {
        if (!this->onLockedTouch) return false;
        const std::function<bool()> answer = this->onLockedTouch;
        return answer();
    }
};

}  // namespace velkaro::runtime
