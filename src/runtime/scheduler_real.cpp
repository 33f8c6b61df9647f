#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "runtime/scheduler.h"

namespace velkaro::runtime {

namespace {

class RealTimeScheduler : public Scheduler {
  public:
    TimerId start(int intervalMs, std::function<void()> fire) override {
        const TimerId id = nextId_++;
        if (intervalMs <= 0) return id;  // such a timer never fires
        auto* timer = new QTimer(&owner_);
        timer->setInterval(intervalMs);
        auto call = std::make_shared<std::function<void()>>(std::move(fire));
        QObject::connect(timer, &QTimer::timeout, timer, [call] {
            const auto keep = call;  // survives a cancel inside the callback
            (*keep)();
        });
        timers_.emplace(id, timer);
        timer->start();
        return id;
    }

    void cancel(TimerId id) override {
        auto it = timers_.find(id);
        if (it == timers_.end()) return;
        QTimer* timer = it->second;
        timers_.erase(it);
        timer->stop();
        timer->disconnect();
        timer->deleteLater();  // it may be the timer whose callback is running
    }

  private:
    QObject owner_;  // deletes the timers still running with the scheduler
    std::map<TimerId, QTimer*> timers_;
    TimerId nextId_ = 1;
};

}  // namespace

std::unique_ptr<Scheduler> makeRealTimeScheduler() {
    return std::make_unique<RealTimeScheduler>();
}

}  // namespace velkaro::runtime
