// SPDX-License-Identifier: MIT
#include <map>
#include <memory>
#include <stdexcept>

#include "runtime/core/scheduler.h"

namespace velkaro::runtime {

namespace {

struct VirtualTimer {
    std::int64_t due;
    int intervalMs;
    std::shared_ptr<std::function<void()>> fire;  // kept alive while it runs
};

}  // namespace

struct VirtualScheduler::State {
    std::int64_t now = 0;
    TimerId nextId = 1;
    bool advancing = false;
    // By id, which is also the start order: the tie-break for equal due times.
    std::map<TimerId, VirtualTimer> timers;

    // The timer due first (the earliest started among equals) by `until`, or timers.end().
    std::map<TimerId, VirtualTimer>::iterator nextDue(std::int64_t until) {
        auto next = timers.end();
        for (auto it = timers.begin(); it != timers.end(); ++it) {
            if (it->second.intervalMs <= 0 || it->second.due > until) continue;
            if (next == timers.end() || it->second.due < next->second.due) next = it;
        }
        return next;
    }
};

VirtualScheduler::VirtualScheduler() : state_(std::make_unique<State>()) {}
VirtualScheduler::~VirtualScheduler() = default;

Scheduler::TimerId VirtualScheduler::start(int intervalMs, std::function<void()> fire) {
    const TimerId id = state_->nextId++;
    state_->timers.emplace(id,
                           VirtualTimer{state_->now + intervalMs, intervalMs,
                                        std::make_shared<std::function<void()>>(std::move(fire))});
    return id;
}

void VirtualScheduler::cancel(TimerId id) {
    state_->timers.erase(id);
}

void VirtualScheduler::advance(std::int64_t ms) {
    if (state_->advancing) throw std::logic_error("VirtualScheduler::advance inside a timer");
    if (ms <= 0) return;
    if (ms > remainingMs()) throw std::out_of_range("virtual time would pass its end");
    state_->advancing = true;
    struct Done {
        State& state;
        ~Done() { state.advancing = false; }
    } done{*state_};

    const std::int64_t until = state_->now + ms;
    for (auto next = state_->nextDue(until); next != state_->timers.end();
         next = state_->nextDue(until)) {
        VirtualTimer& timer = next->second;
        state_->now = timer.due;
        // Re-armed from its due time before it runs, so that a callback that cancels or
        // restarts its own timer has the last word.
        timer.due += timer.intervalMs;
        const auto fire = timer.fire;
        (*fire)();
    }
    state_->now = until;
}

std::int64_t VirtualScheduler::now() const {
    return state_->now;
}

}  // namespace velkaro::runtime
