// SPDX-License-Identifier: MIT
#pragma once
// The mark of a change not yet applied, as the runtime's controls draw it over what the page
// sets (a toggled switch, a flag that waves a language picked): a frame in the pending
// colour while the page holds changes and the control shows something other than what is
// stored. What is stored is what the control showed when it last was at rest, with no
// change pending and no press or key of the operator's being handled; so the page's own
// settings (a showing, ESC reading the stored settings back) never mark a control, and
// what an operator's touch changed before it armed OK and ESC does.

#include <QPainter>
#include <QRect>
#include <functional>
#include <utility>

#include "runtime/widgets/operator_interface.h"

namespace velkaro::runtime {

template <class State>
class PendingMark {
  public:
    // `shown` gives what the control shows now; `repaint` repaints it. Both outlive the mark.
    PendingMark(OperatorInterface& operatorInterface, std::function<State()> shown,
                std::function<void()> repaint)
        : operatorInterface_(operatorInterface), shown_(std::move(shown)), stored_(shown_()) {
        listener_ = operatorInterface_.addPendingListener([this, repaint = std::move(repaint)] {
            settle();
            repaint();
        });
    }
    ~PendingMark() { operatorInterface_.removePendingListener(listener_); }
    PendingMark(const PendingMark&) = delete;
    PendingMark& operator=(const PendingMark&) = delete;

    // The control shows something else now.
    void changed() { settle(); }
    // Whether the control is to be marked.
    bool on() const { return operatorInterface_.changesPending() && shown_() != stored_; }

  private:
    void settle() {
        if (operatorInterface_.atRest()) stored_ = shown_();
    }

    OperatorInterface& operatorInterface_;
    std::function<State()> shown_;
    State stored_;
    int listener_ = 0;
};

// Draws the pending mark, a frame along the inside of `area`, edged dark on both sides.
void drawPendingMark(QPainter& painter, const QRect& area);

}  // namespace velkaro::runtime
