// SPDX-License-Identifier: MIT
#include "runtime/core/scheduler.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <string>
#include <vector>

namespace velkaro::runtime {
namespace {

// Records "name@time" for each firing.
struct Firings {
    VirtualScheduler& time;
    std::vector<std::string> seen;
    std::function<void()> as(const std::string& name) {
        return [this, name] { seen.push_back(name + "@" + std::to_string(time.now())); };
    }
};

TEST(VirtualSchedulerTest, FiresDueTimersInTimeOrderEachAtItsOwnTime) {
    VirtualScheduler time;
    Firings log{time, {}};
    time.start(300, log.as("slow"));
    time.start(100, log.as("fast"));
    time.start(200, log.as("a"));
    time.start(200, log.as("b"));
    time.advance(450);  // equal due times in start order
    EXPECT_EQ(log.seen,
              (std::vector<std::string>{"fast@100", "fast@200", "a@200", "b@200", "slow@300",
                                        "fast@300", "fast@400", "a@400", "b@400"}));
    EXPECT_EQ(time.now(), 450);
    log.seen.clear();
    time.advance(50);  // re-armed from its due time, not from the end of the last advance
    EXPECT_EQ(log.seen, (std::vector<std::string>{"fast@500"}));
}

TEST(VirtualSchedulerTest, IntervalZeroNeverFires) {
    VirtualScheduler time;
    int fired = 0;
    time.start(0, [&] { ++fired; });
    time.advance(100000);
    EXPECT_EQ(fired, 0);
}

TEST(VirtualSchedulerTest, CallbacksMayCancelOrRestartTimers) {
    VirtualScheduler time;
    Firings log{time, {}};
    Scheduler::TimerId self = 0, other = 0, restarted = 0;
    self = time.start(100, [&] {
        log.as("self")();
        time.cancel(self);   // its own timer, while it runs
        time.cancel(other);  // another one due at the same moment
        restarted = time.start(50, log.as("restarted"));
    });
    other = time.start(100, log.as("other"));
    time.advance(260);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"self@100", "restarted@150", "restarted@200",
                                                  "restarted@250"}));
    time.cancel(restarted);
    time.advance(1000);
    EXPECT_EQ(log.seen.size(), 4u);
}

TEST(RealTimeSchedulerTest, FiresOnTheEventLoopUntilCancelled) {
    auto scheduler = makeRealTimeScheduler();
    QEventLoop loop;
    int fired = 0, never = 0;
    Scheduler::TimerId id = 0;
    scheduler->start(0, [&] { ++never; });
    id = scheduler->start(5, [&] {
        if (++fired == 3) {
            scheduler->cancel(id);                             // inside its own callback
            QTimer::singleShot(50, &loop, &QEventLoop::quit);  // time for a stray firing
        }
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // a scheduler that never fires
    loop.exec();
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(never, 0);
}

}  // namespace
}  // namespace velkaro::runtime
