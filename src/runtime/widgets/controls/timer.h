// SPDX-License-Identifier: MIT
#pragma once
// The runtime's timer: not drawn; it calls onTimer every Interval milliseconds while it is
// enabled, in the time of the run's scheduler (real or virtual). Interval 0 never fires.
// Enabling it, or changing the interval while it is enabled, starts the interval anew.

#include "runtime/core/scheduler.h"
#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class TimerControl : public ControlImpl<host::Control>, public host::Timer {
  public:
    TimerControl(const ControlSetup& setup, int interval, bool enabled);
    ~TimerControl() override;

    int interval() const override { return interval_; }
    void setInterval(int milliseconds) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

  private:
    void restart();
    void stop();

    int interval_;
    bool enabled_;
    bool running_ = false;
    Scheduler::TimerId timer_ = 0;
};

}  // namespace velkaro::runtime
