// SPDX-License-Identifier: MIT
#include "runtime/widgets/keyboard_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <numeric>

#include "base/indexed_name.h"
#include "runtime/widgets/controls/footer.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/controls/touch_cells.h"
#include "runtime/widgets/controls/user_control_site.h"
#include "runtime/widgets/operator_interface.h"

namespace velkaro::runtime {

namespace {

// Moves the keyboard's focus between the stops of a page and frames the one that has it. An event
// filter on the application sees touches and keys first; Tab goes to tab(), which picks a stop and
// moves there. The stops are computed afresh at each use, from the dialog in front or else the
// whole page, so hidden or locked controls drop out by themselves. The inputs used last are kept,
// latest first, and the focus returns to them when it is lost or pending changes are settled.
constexpr int kFrameWidth = 3;
constexpr std::size_t kInputsRemembered = 8;

// The frame of the stop the keyboard has chosen, drawn over the page.
class FocusFrame : public QWidget {
  public:
    explicit FocusFrame(QWidget& page) : QWidget(&page) {
        setObjectName("FocusFrame");
        // The raised frame lies over the control it surrounds and would otherwise catch the
        // presses meant for it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

  protected:
    // placeFrame makes the widget kFrameWidth larger than the stop on each side, so the ring lies
    // around the control unless the page's edge cuts it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        fillFrame(painter, rect(), kFrameWidth, palette::colour(palette::Role::Focus));
    }
};

// A control that may be a part of a stop, with what groups it with others.
struct Part {
    const ControlCore* core;
    QRect rect;  // on the page
    const SiteControl* site;
    std::int16_t index;  // its control-array index, -1 for none
};

// Walks depth first in the order made, a site before its own children. group() relies on this
// order to choose the focus of a stop.
void collectParts(const SiteControl& page, const SiteControl& site, std::vector<Part>& parts) {
    for (host::Control* child : site.children()) {
        const ControlCore* core = coreOf(child);
        if (core == nullptr || core->view() == nullptr) continue;
        if (takesPresses(*core)) {
            const std::string& name = core->scriptName();
            // Only the last segment counts: "Selection.Fahne(2)" gives "Fahne(2)", so index 2. A
            // name without a dot is taken whole.
            const IndexedName last = splitIndexedName(std::string_view(name).substr(
                name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1));
            parts.push_back({core, rectOnSite(page, *core), &site,
                             last.hasIndex && last.indexValid ? last.index : std::int16_t{-1}});
        }
        // A site is searched even when it takes no press itself. Visibility is asked relative to
        // the page, so the answer does not depend on the page's window being shown.
        if (const auto* inner = dynamic_cast<const SiteControl*>(core)) {
            if (inner->view()->isVisibleTo(page.view())) collectParts(page, *inner, parts);
        }
    }
}

// The parts grouped into stops: overlapping parts, and the parts of one row of a list, are
// one stop; its focus is its first part made, its frame what they cover.
std::vector<KeyboardFocus::Stop> group(const SiteControl& page, const std::vector<Part>& parts) {
    // A disjoint-set forest: each part points towards the leader of its group, at first to itself.
    std::vector<std::size_t> leader(parts.size());
    std::iota(leader.begin(), leader.end(), std::size_t{0});
    // Follows the chain to the leader and shortens it on the way, so later look-ups stay quick.
    const auto find = [&](std::size_t i) {
        while (leader[i] != i) i = leader[i] = leader[leader[i]];
        return i;
    };
    // Grouping is transitive: when A overlaps B and B overlaps C, all three are one stop, even if
    // A and C do not touch.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            // Two controls with index 2 in the same site form a row even with a gap between them;
            // the same index in another site does not join them. Parts with index -1 join by
            // overlap only.
            const bool oneRow = parts[i].index >= 0 && parts[i].site == parts[j].site &&
                                parts[i].index == parts[j].index;
            if (oneRow || parts[i].rect.intersects(parts[j].rect)) leader[find(j)] = find(i);
        }
    }
    std::vector<KeyboardFocus::Stop> stops;
    std::vector<const ControlCore*> leads;
    // parts.size() is no valid stop number, so it marks a leader whose stop is not made yet.
    std::vector<std::size_t> stopOfLeader(parts.size(), parts.size());
    // Runs in the order made, so the first part met gives the focus, whichever part leads the
    // group.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t l = find(i);
        if (stopOfLeader[l] == parts.size()) {
            stopOfLeader[l] = stops.size();
            stops.push_back({parts[i].core->view(), {}, {}});
            leads.push_back(parts[i].core);
        }
        KeyboardFocus::Stop& stop = stops[stopOfLeader[l]];
        stop.frame |= parts[i].rect;
        stop.parts.push_back(parts[i].core->view());
    }
    // A stop of one control frames the keyboard's choice within it (the footer's key).
    for (std::size_t i = 0; i < stops.size(); ++i) {
        KeyboardFocus::Stop& stop = stops[i];
        if (stop.parts.size() != 1) continue;
        // The choice is in the control's own pixels and is moved to the page's before the two are
        // intersected. Where they do not meet the frame is empty, and placeFrame shows none.
        const QRect choice = leads[i]->focusRect();
        stop.frame &= QRect(stop.focus->mapTo(page.view(), choice.topLeft()), choice.size());
    }
    return stops;
}

// The stops in the order they are drawn: row by row from the top, each row from the left.
void orderAsDrawn(std::vector<KeyboardFocus::Stop>& stops) {
    // Sorting by height first lets the rows be cut off one after another. One comparison that took
    // near heights as equal would not be a consistent order for the sort.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) {
        return a.frame.center().y() < b.frame.center().y();
    });
    // A row holds the stops whose centre is not below the bottom of its first one: with a first
    // frame from 100 to 139, a centre at 130 joins it and one at 145 opens the next row.
    for (std::size_t row = 0; row < stops.size();) {
        const QRect& first = stops[row].frame;
        std::size_t end = row + 1;
        while (end < stops.size() && stops[end].frame.center().y() <= first.bottom()) ++end;
        // Stable, so stops with the same left edge keep their order from the first sort. The row's
        // end is found before this, as sorting changes what `first` refers to.
        std::stable_sort(
            stops.begin() + static_cast<std::ptrdiff_t>(row),
            stops.begin() + static_cast<std::ptrdiff_t>(end),
            [](const auto& a, const auto& b) { return a.frame.left() < b.frame.left(); });
        row = end;
    }
}

bool isTab(const QKeyEvent& key) {
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

bool activates(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
}

}  // namespace

KeyboardFocus::KeyboardFocus(SiteControl& page, OperatorInterface& operatorInterface)
    : page_(page), operatorInterface_(operatorInterface), frame_(new FocusFrame(*page.view())) {
    // On the application the filter sees the events of other windows too, which is why eventFilter
    // asks onPage before it acts.
    qApp->installEventFilter(this);
    focusConnection_ = QObject::connect(qApp, &QApplication::focusChanged, this,
                                        [this](QWidget* from, QWidget* to) {
                                            // Only a focus that went to nothing counts as lost;
                                            // one that moved to another widget stays there.
                                            if (onPage(from) && to == nullptr) focusLeft();
                                            if (onPage(from) || onPage(to)) placeFrame();
                                        });
    pendingListener_ = operatorInterface_.addPendingListener([this] { actionEnded(); });
    focusListener_ = operatorInterface_.addFocusListener([this] { placeFrame(); });
}

// The connection and both listeners call into this object, so they must be gone before it is.
KeyboardFocus::~KeyboardFocus() {
    QObject::disconnect(focusConnection_);
    operatorInterface_.removePendingListener(pendingListener_);
    operatorInterface_.removeFocusListener(focusListener_);
    qApp->removeEventFilter(this);
}

// Objects that are no widgets give false. isAncestorOf does not count the widget itself, hence the
// comparison, and it stops at the border of a window.
bool KeyboardFocus::onPage(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    const QWidget* view = page_.view();
    return widget != nullptr && view != nullptr && (widget == view || view->isAncestorOf(widget));
}

QWidget* KeyboardFocus::focusWidget() const {
    const QWidget* view = page_.view();
    const QWidget* window = view != nullptr ? view->window() : nullptr;
    // A page embedded in a graphics scene: while its proxy holds the scene's focus, the window's
    // own focus widget is the answer.
    if (const QGraphicsProxyWidget* proxy =
            window != nullptr ? window->graphicsProxyWidget() : nullptr;
        proxy != nullptr && proxy->hasFocus())
        return window->focusWidget();
    return QApplication::focusWidget();
}

const ControlCore* KeyboardFocus::dialogInFront() const {
    const QWidget* view = page_.view();
    // The page's shown dialogs (seldom more than one), then the one stacked last among them.
    std::vector<const ControlCore*> shown;
    for (host::Control* child : page_.children()) {
        const ControlCore* core = coreOf(child);
        if (core != nullptr && core->view() != nullptr && core->view()->parentWidget() == view &&
            core->touchRole() == TouchRole::Keeps && core->view()->isVisibleTo(view))
            shown.push_back(core);
    }
    if (shown.size() <= 1) return shown.empty() ? nullptr : shown.front();
    const ControlCore* front = nullptr;
    // Qt keeps sibling widgets in stacking order, the topmost last, so the last match is the
    // dialog in front.
    for (const QObject* object : view->children()) {
        for (const ControlCore* core : shown)
            if (core->view() == object) front = core;
    }
    return front;
}

std::vector<KeyboardFocus::Stop> KeyboardFocus::stops() const {
    const ControlCore* dialog = dialogInFront();
    const auto* site = dynamic_cast<const SiteControl*>(dialog);
    if (dialog != nullptr && site == nullptr) {
        // A dialog of the maker's: itself and its fields, which draw their own focus.
        std::vector<Stop> fields{{dialog->view(), {}, {dialog->view()}}};
        for (QWidget* field : dialog->view()->findChildren<QWidget*>()) {
            // Qt::StrongFocus contains the TabFocus bit and passes; Qt::ClickFocus does not.
            if ((field->focusPolicy() & Qt::TabFocus) != 0 && field->isVisibleTo(dialog->view()) &&
                field->isEnabled())
                fields.push_back({field, {}, {field}});
        }
        return fields;
    }
    std::vector<Part> parts;
    // Starting at the dialog leaves out everything beneath it. The rectangles are in the page's
    // pixels all the same, as the frame is a child of the page.
    collectParts(page_, site != nullptr ? *site : page_, parts);
    std::vector<Stop> found = group(page_, parts);
    orderAsDrawn(found);
    return found;
}

// A widget inside a control, such as its editor, counts as that control. Returns -1 for null or a
// widget outside the stops.
int KeyboardFocus::stopOf(const std::vector<Stop>& stops, const QWidget* widget) const {
    if (widget == nullptr) return -1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        for (const QWidget* part : stops[i].parts)
            if (part == widget || part->isAncestorOf(widget)) return static_cast<int>(i);
    }
    return -1;
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (onPage(watched)) {
                operatorInterface_.setKeyboardShown(false);
                used(static_cast<QWidget*>(watched));
                touchedLast_ = true;
            }
            // The press is only noted here and goes on to its control.
            return false;
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            const QWidget* focused = focusWidget();
            // The window itself may get the key first. It counts as the page's only when the focus
            // is on the page or nowhere, so other widgets of the window keep their keys.
            const bool toPage = onPage(watched) || (watched == page_.view()->window() &&
                                                    (focused == nullptr || onPage(focused)));
            if (!toPage) return false;
            if (isTab(key)) {
                // Shift with Tab can arrive as Backtab or as Tab with the modifier; both go
                // backwards.
                tab(key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier) == 0);
                // Taking the event keeps Qt from moving the focus along its own chain as well.
                return true;
            }
            // Return, Enter or Space uses an input only while the keyboard's choice is shown; the
            // key still reaches the control.
            if (activates(key) && operatorInterface_.keyboardShown()) used(focusWidget());
            return false;
        }
        case QEvent::FocusIn:
            // Qt moves the focus on by itself from a control that went away or was locked
            // (real Tab keys never reach it, this takes them): it goes back instead.
            if (onPage(watched) && !moving_) {
                const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) focusLeft();
            }
            return false;
        default:
            return false;
    }
}

void KeyboardFocus::tab(bool forward) {
    const std::vector<Stop> all = stops();
    if (all.empty()) return;
    const int count = static_cast<int>(all.size());
    // After a touch the keyboard goes on from the input touched; hidden otherwise, it shows
    // where the focus is before it moves it.
    int at = -1;
    if (touchedLast_) {
        for (const QPointer<QWidget>& input : used_)
            if ((at = stopOf(all, input)) >= 0) break;
    }
    int next = 0;
    if (at >= 0) {
        // Adding count - 1 steps back without a negative remainder: from stop 0 of 5, (0 + 4) % 5
        // is 4.
        next = (at + (forward ? 1 : count - 1)) % count;
    } else if ((at = stopOf(all, focusWidget())) >= 0) {
        next = operatorInterface_.keyboardShown() ? (at + (forward ? 1 : count - 1)) % count : at;
    } else {
        // With the focus on no stop, Tab begins at the first and Shift+Tab at the last.
        next = forward ? 0 : count - 1;
    }
    touchedLast_ = false;
    // Must come before moveTo, whose placeFrame hides the frame while the keyboard is not shown.
    operatorInterface_.setKeyboardShown(true);
    moveTo(all[static_cast<std::size_t>(next)]);
}

void KeyboardFocus::moveTo(const Stop& stop) {
    // setFocus reports the change before it returns; without the flag the filter would take this
    // Tab focus for one Qt moved and send it back.
    moving_ = true;
    stop.focus->setFocus(Qt::TabFocusReason);
    moving_ = false;
    // Needed when the stop already has the focus: Qt then reports no change, yet the frame must
    // appear.
    placeFrame();
}

void KeyboardFocus::used(QWidget* widget) {
    const std::vector<Stop> all = stops();
    const int at = stopOf(all, widget);
    if (at < 0) return;
    const Stop& stop = all[static_cast<std::size_t>(at)];
    // A dialog's own stop is no input, nor is the footer: the focus comes back to an input.
    const auto* view = dynamic_cast<const ControlView*>(stop.focus);
    if (stop.frame.isEmpty() ||
        (view != nullptr && dynamic_cast<const FooterControl*>(view->owner()) != nullptr))
        return;
    // Drops destroyed inputs and the earlier entry of this one, so each stands once: after A, B,
    // C, using C again gives C, A, B.
    std::erase_if(used_, [&](const QPointer<QWidget>& input) {
        return input.isNull() || input == stop.focus;
    });
    used_.insert(used_.begin(), stop.focus);
    if (used_.size() > kInputsRemembered) used_.pop_back();
}

void KeyboardFocus::goBack(bool toUsed) {
    const std::vector<Stop> all = stops();
    if (all.empty()) return;
    const int now = stopOf(all, focusWidget());
    if (!toUsed && now >= 0) return;
    // Inputs that are no stop now, being hidden, locked or beneath a dialog, are passed over but
    // stay remembered for later.
    for (const QPointer<QWidget>& input : used_) {
        if (const int at = stopOf(all, input); at >= 0)
            return moveTo(all[static_cast<std::size_t>(at)]);
    }
    // With no remembered input to go to, a focus outside the stops goes to the first one.
    if (now < 0) moveTo(all.front());
}

void KeyboardFocus::focusLeft() {
    if (moving_) return;
    if (operatorInterface_.handlingOperatorAction()) {
        goBack_ = true;  // once the action has settled what is in front
        return;
    }
    goBack(true);
}

void KeyboardFocus::actionEnded() {
    const bool pending = operatorInterface_.changesPending();
    // OK or ESC took the changes: the focus goes back to the input used last.
    if (wasPending_ && !pending) goBackAlways_ = true;
    // Stored before the return below, so that the end of the pending changes is noticed once, even
    // while the action still runs; the flag keeps it until then.
    wasPending_ = pending;
    if (operatorInterface_.handlingOperatorAction()) return;
    if (goBack_ || goBackAlways_) goBack(true);
    goBack_ = goBackAlways_ = false;
    // The action may have moved, shown or hidden controls without any change of focus.
    placeFrame();
}

void KeyboardFocus::placeFrame() {
    // A touch hides the frame: the stops, which walk every control, are not looked for.
    if (!operatorInterface_.keyboardShown()) {
        frame_->hide();
        return;
    }
    const std::vector<Stop> all = stops();
    const int at = stopOf(all, focusWidget());
    // A maker's dialog and its fields have empty frames, so no ring is drawn for them.
    if (at < 0 || all[static_cast<std::size_t>(at)].frame.isEmpty()) {
        frame_->hide();
        return;
    }
    const QRect around = all[static_cast<std::size_t>(at)].frame.adjusted(
        -kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth);
    // Cut to the page so that all four sides of the ring stay in sight for a stop at its edge.
    frame_->setGeometry(around & page_.view()->rect());
    frame_->show();
    // Siblings made or raised since would otherwise cover it.
    frame_->raise();
    frame_->update();
}

}  // namespace velkaro::runtime
