// SPDX-License-Identifier: MIT
#include <QObject>
#include <QTimerEvent>
#include <algorithm>
#include <vector>

#include "runtime/core/scheduler.h"

namespace velkaro::runtime {

namespace {

// Timers of the event loop as Qt timer ids of one object, without an object per timer, so
// that a timer switched off and on at each of its ticks (a waving flag) costs little.
class RealTimeScheduler : public QObject, public Scheduler {
  public:
    TimerId start(int intervalMs, std::function<void()> fire) override {
        const TimerId id = nextId_++;
        if (intervalMs <= 0) return id;  // such a timer never fires
        timers_.push_back({id, startTimer(intervalMs), std::move(fire)});
        return id;
    }

    void cancel(TimerId id) override {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id](const Running& timer) { return timer.id == id; });
        if (it == timers_.end()) return;
        killTimer(it->qtId);
        timers_.erase(it);
    }

  protected:
    void timerEvent(QTimerEvent* event) override {
        auto it = std::find_if(timers_.begin(), timers_.end(), [event](const Running& timer) {
            return timer.qtId == event->timerId();
        });
        if (it == timers_.end()) return;
        const std::function<void()> fire = it->fire;  // survives a cancel inside the callback
        fire();
    }

  private:
    struct Running {
        TimerId id;
        int qtId;
        std::function<void()> fire;
    };
    std::vector<Running> timers_;  // a few; the object kills them with itself
    TimerId nextId_ = 1;
};

}  // namespace

std::unique_ptr<Scheduler> makeRealTimeScheduler() {
    return std::make_unique<RealTimeScheduler>();
}

}  // namespace velkaro::runtime
