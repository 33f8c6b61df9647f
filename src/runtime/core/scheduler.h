// SPDX-License-Identifier: MIT
#pragma once
// Time for the runtime's timers: real time in the window, virtual time in scripts and
// tests, where timers fire only when the clock is advanced.

#include <cstdint>
#include <functional>
#include <memory>

namespace velkaro::runtime {

class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    virtual ~Scheduler() = default;

    using TimerId = std::uint64_t;

    // Calls `fire` every `intervalMs` milliseconds from now until cancelled. An interval of
    // 0 never fires. Callbacks run on the UI thread, one at a time.
    virtual TimerId start(int intervalMs, std::function<void()> fire) = 0;
    virtual void cancel(TimerId id) = 0;
};

// Real time: Qt timers on the event loop.
std::unique_ptr<Scheduler> makeRealTimeScheduler();

// Virtual time: nothing fires until advance().
class VirtualScheduler : public Scheduler {
  public:
    VirtualScheduler();
    ~VirtualScheduler() override;
    TimerId start(int intervalMs, std::function<void()> fire) override;
    void cancel(TimerId id) override;
    // Virtual time runs from 0 to kEndMs (ten thousand years), so that a clock counted
    // from it stays within the dates the runtime knows.
    static constexpr std::int64_t kEndMs = 10000LL * 366 * 24 * 3600 * 1000;

    // Advances virtual time by `ms`; due timers fire in time order (equal times in the
    // order they were started), each at its own due time. Throws std::out_of_range, and
    // nothing fires, when `ms` is more than remainingMs().
    void advance(std::int64_t ms);
    std::int64_t now() const;
    // How far virtual time can still advance.
    std::int64_t remainingMs() const { return kEndMs - now(); }

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velkaro::runtime
