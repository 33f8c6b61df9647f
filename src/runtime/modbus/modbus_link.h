// SPDX-License-Identifier: MIT
#pragma once
// The Modbus TCP client of one machine, in a thread of its own: it connects, reconnects
// with a growing pause after a loss, reads every bound span every poll interval into a
// cache, and sends writes. Its public members are called from the UI thread; none of them
// runs an event loop there, so no event of the page runs while one waits.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/machine/machine.h"
#include "runtime/modbus/poll_plan.h"

namespace velkaro::runtime::machine {

// Why a span cannot be read or written: a number of machine.h and the reason in words.
struct Fault {
    int number;
    std::string reason;
};

class ModbusLink {
  public:
    // An answer older than this many poll intervals, plus the timeout, is no longer fresh
    // (looked at each poll interval, so that a read needs no clock).
    static constexpr int kFreshIntervals = 3;

    // Starts the thread, which connects at once.
    ModbusLink(const MachineSettings& settings, std::vector<Span> spans);
    // Ends the connection and the thread.
    ~ModbusLink();
    ModbusLink(const ModbusLink&) = delete;
    ModbusLink& operator=(const ModbusLink&) = delete;

    // Copies the words of span `index` (its count of them) into `words` when a fresh
    // answer holds them, else returns why not. The first call that finds the first poll
    // unfinished waits for it, at most the timeout; no later call waits.
    std::optional<Fault> read(int index, std::span<std::uint16_t> words) {
        // A fresh answer is read without the lock, here where the caller can inline it.
        if (lockFree_->load(std::memory_order_acquire)) {
            const std::uint64_t current = published_[index].load(std::memory_order_acquire);
            if ((current >> 32) != 0) {
                for (std::size_t w = 0; w < words.size(); ++w)
                    words[w] = static_cast<std::uint16_t>(current >> (16 * w));
                return std::nullopt;
            }
        }
        return readLocked(index, words);
    }
    // Writes `words` to span `index`'s registers or coils, or with `bit` the one bit of its
    // register (a mask write), and waits for the answer, at most the timeout and a little.
    // While the first connection is being made it waits for it, at most the timeout; fails
    // at once while the machine is unreachable or did not answer its last request.
    std::optional<Fault> write(int index, std::span<const std::uint16_t> words,
                               std::optional<int> bit);

    MachineState state() const;
    bool waitFor(Link link, std::chrono::milliseconds limit);

  private:
    // read() for what the reads without the lock do not serve: faults, old answers, the
    // wait for the first poll.
    std::optional<Fault> readLocked(int index, std::span<std::uint16_t> words);

    struct Shared;
    class Worker;
    class Thread;
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<Thread> thread_;
    const std::atomic<std::uint64_t>* published_;  // of each span, in shared_
    const std::atomic<bool>* lockFree_;            // reads may go without the lock
};

}  // namespace velkaro::runtime::machine
