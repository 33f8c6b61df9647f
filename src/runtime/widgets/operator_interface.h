// SPDX-License-Identifier: MIT
#pragma once
// The state of the operator's interface that the runtime's controls share: whether the
// page holds changes not yet applied, whether an action of the operator's is being handled,
// whether the keyboard shows where it is, and which controls record what they draw.

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/listener_list.h"

namespace velkaro::runtime {

class OperatorInterface {
  public:
    // Whether the page holds changes not yet applied: the footer says so while its key 10
    // offers OK. The runtime's controls mark what the operator changed meanwhile
    // (controls/pending_mark.h).
    bool changesPending() const { return changesPending_; }
    void setChangesPending(bool pending);
    // A press, release or key of the operator's is being handled (nested ones count once):
    // its handler may change what the controls show before it arms OK and ESC.
    void beginOperatorAction() { ++operatorActions_; }
    void endOperatorAction();
    // No change is pending and no action of the operator's is being handled: what the
    // controls show is what is stored.
    bool atRest() const { return !changesPending_ && operatorActions_ == 0; }
    bool handlingOperatorAction() const { return operatorActions_ > 0; }
    // Each listener is called after every change of changesPending() and at the end of
    // every action of the operator's.
    int addPendingListener(std::function<void()> listener);
    void removePendingListener(int id);

    // Whether the keyboard shows where it is: it moved the focus since the last touch. Only
    // then is the focus framed, and only then does Enter or Space work the control that has
    // it, so that a touch never leaves a focus that Enter acts on.
    bool keyboardShown() const { return keyboardShown_; }
    void setKeyboardShown(bool shown);
    // Each listener is called when keyboardShown() changes and when a control moved the
    // keyboard's choice within itself (focusMoved(): the footer's chosen key).
    int addFocusListener(std::function<void()> listener);
    void removeFocusListener(int id);
    void focusMoved() { focusListeners_.notify(); }

    // The controls whose drawing surfaces record what is drawn on them, by script name
    // ("Flag.Anzeige"; "" is the page): those a script asks for. None until set, so that a
    // window run, which never asks, records nothing. Takes effect for surfaces made later.
    void recordDrawingOf(std::vector<std::string> scriptNames);
    // Every surface records, for a script whose drawing commands are not known ahead.
    void recordEveryDrawing() { recordsEveryDrawing_ = true; }
    bool recordsDrawing(const std::string& scriptName) const;

  private:
    bool changesPending_ = false;
    int operatorActions_ = 0;
    ListenerList<> pendingListeners_;
    bool keyboardShown_ = false;
    ListenerList<> focusListeners_;
    std::vector<std::string> recordedDrawing_;
    bool recordsEveryDrawing_ = false;
};

}  // namespace velkaro::runtime
