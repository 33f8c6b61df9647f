// SPDX-License-Identifier: MIT
#pragma once
// The Modbus client of one machine, in a thread of its own, over a transport (TCP or RTU):
// it connects, reconnects after every failed or lost connection with a pause that doubles
// until a connection holds, reads every bound span every poll interval into a cache, and
// sends writes. Every request has a deadline of its own, the timeout, and every answer is
// checked against its request (pdu.h). Its public members are called from the UI thread;
// none of them runs an event loop there, so no event of the page runs while one waits.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/machine/machine.h"
#include "runtime/modbus/pdu.h"
#include "runtime/modbus/poll_plan.h"
#include "runtime/modbus/transport.h"
#include "runtime/modbus/write_plan.h"

namespace velkaro::runtime::machine {

// Makes the transport, in the link's thread.
using MakeTransport = std::function<std::unique_ptr<Transport>()>;

class ModbusLink {
  public:
    // An answer older than this many poll intervals, plus the timeout, is no longer fresh
    // (looked at each poll interval, so that a read needs no clock).
    static constexpr int kFreshIntervals = 3;

    // The pauses before a new connection: the first, doubled after each failed one up to
    // the longest, and the first again once a connection's first reads are answered.
    static constexpr int kFirstPauseMs = 250;
    static constexpr int kLongestPauseMs = 5000;
    // How much longer than the timeout a write may take in all, waiting for the
    // connection included.
    static constexpr int kWriteGraceMs = 250;

    // Starts the thread, which makes the transport and connects at once.
    ModbusLink(const MachineSettings& settings, std::vector<Span> spans, MakeTransport transport);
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
    // Makes the writes, adjoining registers or coils of one kind in one request
    // (write_plan.h), each bit of a register as a mask write, and waits for their echoes:
    // each request in at most the timeout and kWriteGraceMs after the one before, of which at
    // most the timeout for a first connection being made. Fails at once, and sends nothing,
    // while the machine is unreachable or did not answer its last request; a request left
    // unanswered fails the ones after it unsent. A write that fails is never sent later.
    // The fault of each write, in the order given.
    std::vector<std::optional<Fault>> write(const std::vector<SpanWrite>& writes);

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
