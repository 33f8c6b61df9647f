// SPDX-License-Identifier: MIT
#pragma once
// The keyboard on a page, kept apart from touch. A touch hides where the keyboard is
// (OperatorInterface::keyboardShown); Tab and Backtab show it again and walk the page's
// stops as they are drawn: row by row from the top, each row from left to right (the date's
// inputs in its format's order), the footer last. A stop is one input however many
// controls draw it (a flag, its pole and its frame; a row of the flag list): the controls
// whose rectangles overlap, and those of one row of a list (one control-array index in one
// site), are one stop, framed whole. While a dialog is open (the keypad, the definition
// editor, the quick choice, the flag list over it) Tab walks it alone.
//
// The focus goes back where the operator was: when the control that had it goes away (a
// dialog closing, an input locked for a dialog), and after OK or ESC applied or discarded
// the changes, it goes to the input the operator used last in the dialog or on the page
// now in front, else to its first stop; a dialog that opens takes it. The frame is drawn
// over the page, just outside the stop (the page's child "FocusFrame"), so that no
// control's own drawing hides it and it hides no pending mark.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class QWidget;

namespace velkaro::runtime {

class ControlCore;
class OperatorInterface;
class SiteControl;

class KeyboardFocus : public QObject {
  public:
    // Works the keyboard on `page` (not owned), which must outlive it.
    KeyboardFocus(SiteControl& page, OperatorInterface& operatorInterface);
    ~KeyboardFocus() override;
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    struct Stop {
        QWidget* focus;  // what takes the focus: the stop's first control, or a dialog's field
        QRect frame;     // what is framed, in pixels of the page; empty for a dialog's own
        std::vector<QWidget*> parts;  // the widgets of its controls
    };

  private:
    // The stops that Tab walks now, in order.
    std::vector<Stop> stops() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool onPage(const QObject* object) const;
    // The widget the keyboard works. A page drawn scaled lies in a graphics scene, whose
    // view holds the application's focus: the page's own focus is then its window's.
    QWidget* focusWidget() const;
    // The dialog in front (its control), or nullptr while none is open.
    const ControlCore* dialogInFront() const;
    // The stop that `widget` lies in among `stops`, or -1.
    int stopOf(const std::vector<Stop>& stops, const QWidget* widget) const;
    void tab(bool forward);
    void moveTo(const Stop& stop);
    // The operator touched or worked `widget`: it is the input used last.
    void used(QWidget* widget);
    // The focus goes to the input used last among the stops in front, with `toUsed` also
    // from another stop; else it stays on a stop, or goes to the first one.
    void goBack(bool toUsed);
    // Qt moved the focus on by itself, or to nowhere.
    void focusLeft();
    void actionEnded();
    void placeFrame();

    SiteControl& page_;
    OperatorInterface& operatorInterface_;
    QWidget* frame_;
    std::vector<QPointer<QWidget>> used_;  // the inputs worked, the last first
    bool moving_ = false;                  // the focus moves by this
    // The focus goes back at the end of the operator's action: Qt moved it on, or OK or
    // ESC took the changes.
    bool goBack_ = false;
    bool goBackAlways_ = false;
    bool touchedLast_ = false;  // Tab goes on from the input touched last
    bool wasPending_ = false;
    int pendingListener_ = 0;
    int focusListener_ = 0;
    QMetaObject::Connection focusConnection_;
};

}  // namespace velkaro::runtime
