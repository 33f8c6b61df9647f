// SPDX-License-Identifier: MIT
#include "runtime/widgets/operator_interface.h"

#include <algorithm>
#include <utility>

#include "base/indexed_name.h"

namespace velkaro::runtime {

void OperatorInterface::setChangesPending(bool pending) {
    // Listeners hear of changes only; setting the same value again is silent.
    if (pending == changesPending_) return;
    changesPending_ = pending;
    pendingListeners_.notify();
}

void OperatorInterface::endOperatorAction() {
    // Actions may nest: with two open, the first end leaves 1 and says nothing, and the second
    // reaches 0 and notifies. Each call must match one action begun, or the count misses 0. The
    // listeners are those of setChangesPending(), so a call does not tell them which of the two
    // happened.
    if (--operatorActions_ == 0) pendingListeners_.notify();
}

int OperatorInterface::addPendingListener(std::function<void()> listener) {
    return pendingListeners_.add(std::move(listener));
}

void OperatorInterface::removePendingListener(int id) {
    pendingListeners_.remove(id);
}

void OperatorInterface::setKeyboardShown(bool shown) {
    if (shown == keyboardShown_) return;
    // Stored before the notification, so that a listener reads the new state.
    keyboardShown_ = shown;
    focusListeners_.notify();
}

int OperatorInterface::addFocusListener(std::function<void()> listener) {
    return focusListeners_.add(std::move(listener));
}

void OperatorInterface::removeFocusListener(int id) {
    focusListeners_.remove(id);
}

void OperatorInterface::recordDrawingOf(std::vector<std::string> scriptNames) {
    // Replaces the earlier list; an empty one records nothing unless recordsEveryDrawing_ is set.
    recordedDrawing_ = std::move(scriptNames);
}

bool OperatorInterface::recordsDrawing(const std::string& scriptName) const {
    if (recordsEveryDrawing_) return true;
    return std::ranges::any_of(recordedDrawing_, [&](const std::string& name) {
        return sameControlPath(name, scriptName);
    });
}

}  // namespace velkaro::runtime
