// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/timer.h"

namespace velkaro::runtime {

// Holds at most one scheduler timer, started while enabled, whose callback raises onTimer. Changes
// to the interval or enabled state go through restart and stop, and running_ tells whether timer_
// needs cancelling. Destruction stops it too, since the callback captures this.
TimerControl::TimerControl(const ControlSetup& setup, int interval, bool enabled)
    : ControlImpl(setup, "Timer", Drawn::No), interval_(interval), enabled_(enabled) {
    properties_.add(
        "Interval", Kind::Number, [this] { return Variant(std::int32_t(interval_)); },
        [this](const Variant& v) { setInterval(v.toLong()); });
    if (enabled_) restart();
}

TimerControl::~TimerControl() {
    stop();
}

void TimerControl::setInterval(int milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    if (enabled_) restart();
}

void TimerControl::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_)
        restart();
    else
        stop();
}

void TimerControl::restart() {
    // Cancels the earlier timer before its id is overwritten; otherwise both would fire.
    stop();
    timer_ = context().scheduler.start(interval_, [this] { raise(onTimer); });
    running_ = true;
}

void TimerControl::stop() {
    if (!running_) return;
    context().scheduler.cancel(timer_);
    running_ = false;
}

}  // namespace velkaro::runtime
