// SPDX-License-Identifier: MIT
#include "runtime/modbus/modbus_link.h"

#include <QObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>

namespace velkaro::runtime::machine {

namespace {

using WallClock = std::chrono::system_clock;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Milliseconds of the monotonic clock at its coarse resolution (a few ms), which is read
// without a system call and is fine enough for the age of an answer.
std::int64_t coarseMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

std::string timeOfDay(WallClock::time_point at) {
    const std::time_t t = WallClock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// "holding register 0", "holding register 0 to 3".
std::string registers(RegisterKind kind, int address, int count) {
    return std::string(kindName(kind)) + " " + std::to_string(address) +
           (count > 1 ? " to " + std::to_string(address + count - 1) : "");
}

// "writing holding register 0 to 8", for the engineer.
std::string writing(const WriteBlock& block) {
    return "writing " + registers(block.kind, block.address,
                                  block.bit ? 1 : static_cast<int>(block.words.size()));
}

std::string noAnswerWithin(int timeoutMs) {
    return "no answer within " + std::to_string(timeoutMs) + " ms";
}

// A refused block is split into its spans when the refusal names what it asked (an
// address or a quantity the machine lacks), not when it passes (busy, acknowledge).
bool namesTheRequest(int exception) {
    return exception == 2 || exception == 3;
}

}  // namespace

// What the UI thread and the client's thread share, under `mutex`.
struct ModbusLink::Shared {
    struct Cached {
        std::array<std::uint16_t, 2> words{};
        bool answered = false;
        bool stale = false;          // the answer grew too old; cleared by the next one
        std::optional<Fault> fault;  // of the last attempt, when it failed
        std::uint64_t writes = 0;    // writes that changed the words; a poll sent before is void
        // What a read takes without the lock (an element of Shared::published), and when
        // the answer came.
        std::atomic<std::uint64_t>* current = nullptr;
        std::atomic<std::int64_t> answeredMs{0};

        // Makes the words, the answer's time and the fault visible to the reads without
        // the lock; called under the lock after every change.
        void publish(std::optional<std::int64_t> answeredNow = std::nullopt) {
            if (answeredNow) answeredMs.store(*answeredNow, std::memory_order_relaxed);
            const std::uint64_t valid = answered && !stale && !fault ? std::uint64_t{1} << 32 : 0;
            current->store(valid | std::uint64_t{words[1]} << 16 | words[0],
                           std::memory_order_release);
        }
        // What is shown of it is current: a fresh answer, or one the machine refused.
        bool isCurrent() const { return fault ? fault->number == kRefused : answered && !stale; }
    };

    Shared(const MachineSettings& s, std::vector<Span> given)
        : settings(s),
          spans(std::move(given)),
          published(std::make_unique<std::atomic<std::uint64_t>[]>(spans.size())),
          cache(spans.size()) {
        for (std::size_t i = 0; i < cache.size(); ++i) cache[i].current = &published[i];
        state.device = describe(settings);
        state.since = WallClock::now();
    }

    // Records a failed request for the engineer; under the lock.
    void noteError(const std::string& what, const Fault& fault) {
        state.lastError = what + ": " + fault.reason;
        state.lastErrorAt = WallClock::now();
    }

    const MachineSettings settings;
    const std::vector<Span> spans;
    const std::int64_t freshForMs = kFreshIntervals * settings.pollIntervalMs + settings.timeoutMs;

    // Of each span, for the reads without the lock: its words in bits 0 to 31 and bit 32
    // set while a fresh answer without a later fault holds them.
    const std::unique_ptr<std::atomic<std::uint64_t>[]> published;

    mutable std::mutex mutex;
    std::condition_variable changed;  // of the link, and at the end of the first poll
    std::vector<Cached> cache;
    MachineState state;
    bool firstPollDone = false;
    std::atomic<bool> waitedForFirstPoll = false;  // set under the lock
    bool answering = true;  // false after a request went unanswered, until the next answer
};

// The writes of one call of write(), waited for by the UI thread; the client's thread sends
// their blocks one after another and settles their writes, unless the UI thread gave up
// first.
struct PendingWrites {
    PendingWrites(std::vector<WriteBlock> planned, std::size_t count, Clock::time_point start,
                  milliseconds each)
        : blocks(std::move(planned)), start(start), each(each), faults(count), settled(count) {}

    // When the UI thread gives up: each block's share of the wait after the one before.
    Clock::time_point givenUpAt() const {
        return start + each * static_cast<int>(std::max<std::size_t>(blocks.size(), 1));
    }

    const std::vector<WriteBlock> blocks;
    const Clock::time_point start;
    const milliseconds each;  // the timeout and the grace

    std::mutex mutex;
    std::condition_variable done;
    bool abandoned = false;  // by the UI thread: nothing more is sent
    bool finished = false;
    std::vector<std::optional<Fault>> faults;  // of each write
    std::vector<bool> settled;                 // its block was answered, or failed

    // True when the next block may be sent; after that the UI thread's giving up no longer
    // stops it.
    bool take() {
        std::lock_guard lock(mutex);
        return !abandoned;
    }

    void settle(const WriteBlock& block, const std::optional<Fault>& fault) {
        std::lock_guard lock(mutex);
        for (int w : block.writes) {
            faults[w] = fault;
            settled[w] = true;
        }
    }

    void finish() {
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        done.notify_all();
    }
};

// Lives in the client's thread: made there, called there, destroyed there.
class ModbusLink::Worker {
  public:
    Worker(Shared& shared, const MakeTransport& makeTransport)
        : shared_(shared), blocks_(planPolls(shared.spans)), transport_(makeTransport()) {
        const MachineSettings& s = shared_.settings;
        transport_->setEvents(
            {[this] { opened(); }, [this](const std::string& why) { lost(why); }});
        connectTimer_.setSingleShot(true);
        QObject::connect(&connectTimer_, &QTimer::timeout, &context_, [this] {
            transport_->close();
            lost("no connection within " + std::to_string(shared_.settings.timeoutMs) + " ms");
        });
        reconnectTimer_.setSingleShot(true);
        QObject::connect(&reconnectTimer_, &QTimer::timeout, &context_, [this] { connectNow(); });
        pollTimer_.setInterval(s.pollIntervalMs);
        QObject::connect(&pollTimer_, &QTimer::timeout, &context_, [this] {
            markStale();
            poll();
        });
        deadlineTimer_.setSingleShot(true);
        deadlineTimer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadlineTimer_, &QTimer::timeout, &context_, [this] { expire(); });
        connectNow();
    }

    ~Worker() { transport_->close(); }

    QObject& context() { return context_; }

    // Sends block `k` of `pending` and, once it is settled, the next, unless the caller
    // gave up. Block k is answered by `each` times k + 1 after the call began, or fails unsent
    // when it is due before it can go out.
    void send(const std::shared_ptr<PendingWrites>& pending, std::size_t k = 0) {
        if (k == pending->blocks.size() || !pending->take()) {
            pending->finish();
            return;
        }
        const WriteBlock& block = pending->blocks[k];
        const std::string what = writing(block);
        // The worker's deadline comes a moment before the caller gives up, so that its
        // verdict, which knows whether the write went out, is the one told.
        const auto due =
            pending->start + pending->each * static_cast<int>(k + 1) - milliseconds(10);
        std::optional<Fault> unsent;
        if (!open_) {
            unsent = Fault{kNotReachable, "the connection was lost"};
        } else if (Clock::now() >= due) {
            unsent = Fault{kNoAnswer,
                           "not sent within " + std::to_string(pending->each.count()) + " ms"};
        } else if (std::lock_guard lock(shared_.mutex); !shared_.answering) {
            unsent = Fault{kNoAnswer, "it did not answer its last request within " +
                                          std::to_string(shared_.settings.timeoutMs) + " ms"};
        }
        if (unsent) {
            {
                std::lock_guard lock(shared_.mutex);
                shared_.noteError(what, *unsent);
            }
            pending->settle(block, unsent);
            send(pending, k + 1);
            return;
        }
        Request request = block.bit
                              ? maskWriteRequest(block.address, *block.bit, block.words[0] != 0)
                              : writeRequest(block.kind, block.address, block.words);
        issue(std::move(request), what, due, [this, pending, k](const Answer& a) {
            const WriteBlock& answered = pending->blocks[k];
            if (!a.fault) {
                std::lock_guard lock(shared_.mutex);
                written(answered);
            }
            pending->settle(answered, a.fault);
            send(pending, k + 1);
        });
    }

  private:
    using Done = std::function<void(const Answer&)>;

    // A request sent and not answered yet.
    struct Outstanding {
        Request request;
        std::string what;  // "reading holding register 0 to 1", for the engineer
        Done done;
        std::uint64_t handle;  // the transport's
        Clock::time_point due;
    };

    // Sends `request`; `done` hears its checked answer, or the fault of its deadline
    // `due`, or of the end of the connection, exactly once.
    void issue(Request request, std::string what, Clock::time_point due, Done done) {
        const std::uint64_t id = ++lastRequest_;
        const std::uint64_t handle = transport_->send(
            request.pdu,
            [this, id](std::optional<Fault> fault, const std::vector<std::uint8_t>& pdu) {
                answered(id, std::move(fault), pdu);
            });
        outstanding_.emplace(
            id, Outstanding{std::move(request), std::move(what), std::move(done), handle, due});
        armDeadline();
    }

    void armDeadline() {
        if (outstanding_.empty()) {
            deadlineTimer_.stop();
            return;
        }
        const auto first = std::ranges::min_element(
            outstanding_, {}, [](const auto& entry) { return entry.second.due; });
        const auto left = std::chrono::ceil<milliseconds>(first->second.due - Clock::now()).count();
        deadlineTimer_.start(static_cast<int>(std::max<std::int64_t>(0, left)));
    }

    void answered(std::uint64_t id, std::optional<Fault> fault,
                  const std::vector<std::uint8_t>& pdu) {
        const auto at = outstanding_.find(id);
        if (at == outstanding_.end()) return;
        Outstanding request = std::move(at->second);
        outstanding_.erase(at);
        armDeadline();
        const Answer answer = fault ? Answer{std::move(fault)} : checkAnswer(request.request, pdu);
        {
            std::lock_guard lock(shared_.mutex);
            shared_.answering = !answer.fault || answer.fault->number != kNoAnswer;
            if (answer.fault) shared_.noteError(request.what, *answer.fault);
        }
        request.done(answer);
    }

    // Fails every request whose deadline passed; an answer begun and cut short ends the
    // connection.
    void expire() {
        const auto now = Clock::now();
        std::vector<Outstanding> late;
        for (auto at = outstanding_.begin(); at != outstanding_.end();) {
            if (at->second.due <= now) {
                late.push_back(std::move(at->second));
                at = outstanding_.erase(at);
            } else {
                ++at;
            }
        }
        armDeadline();
        std::string broken;
        for (Outstanding& request : late) {
            const Transport::Abandoned abandoned = transport_->abandon(request.handle);
            Fault fault{kNoAnswer, noAnswerWithin(shared_.settings.timeoutMs)};
            if (!abandoned.seen.empty()) fault.reason += " (" + abandoned.seen + ")";
            if (abandoned.broken) broken = abandoned.seen;
            {
                std::lock_guard lock(shared_.mutex);
                shared_.answering = false;
                shared_.noteError(request.what, fault);
            }
            request.done(Answer{fault});
        }
        if (!broken.empty()) lost(broken);
    }

    void connectNow() {
        connectTimer_.start(shared_.settings.timeoutMs);
        transport_->open();
    }

    void opened() {
        connectTimer_.stop();
        open_ = true;
        {
            std::lock_guard lock(shared_.mutex);
            shared_.answering = true;
        }
        pollTimer_.start();
        poll();
    }

    // The connection failed or ended: every request still out fails, every span is
    // unreadable until the next connection, which is tried after a pause that doubles with
    // each failure, until a connection holds.
    void lost(const std::string& reason) {
        connectTimer_.stop();
        pollTimer_.stop();
        open_ = false;
        reading_ = 0;
        ++round_;  // what the lost connection still answers is void
        const Fault gone{kNotReachable, "the connection was lost (" + reason + ")"};
        for (auto& [id, request] : std::exchange(outstanding_, {})) {
            {
                std::lock_guard lock(shared_.mutex);
                shared_.noteError(request.what, gone);
            }
            request.done(Answer{gone});
        }
        armDeadline();
        if (reconnectTimer_.isActive()) return;  // this loss is known already
        {
            std::lock_guard lock(shared_.mutex);
            if (shared_.state.link != Link::Unreachable) {
                shared_.state.link = Link::Unreachable;
                shared_.state.since = WallClock::now();
            }
            shared_.state.reason = reason;
            const Fault fault{
                kNotReachable,
                "not reachable since " + timeOfDay(shared_.state.since) + " (" + reason + ")"};
            for (Shared::Cached& cached : shared_.cache) {
                cached.fault = fault;
                cached.publish();
            }
            shared_.firstPollDone = true;
        }
        shared_.changed.notify_all();
        reconnectTimer_.start(pauseMs_);
        pauseMs_ = std::min(pauseMs_ * 2, kLongestPauseMs);
    }

    // The connection counts as made, and as holding, once the first round of reads after
    // it is answered, so that whoever waits for it then reads fresh values.
    void connected() {
        pauseMs_ = kFirstPauseMs;
        {
            std::lock_guard lock(shared_.mutex);
            shared_.state.link = Link::Connected;
            shared_.state.since = WallClock::now();
            shared_.state.reason.clear();
            shared_.firstPollDone = true;
        }
        shared_.changed.notify_all();
    }

    // An answer older than the fresh age is no longer read without the lock, whose reads
    // then tell its age. Checked each poll interval, so that the reads need no clock.
    void markStale() {
        std::lock_guard lock(shared_.mutex);
        const std::int64_t now = coarseMs();
        for (Shared::Cached& cached : shared_.cache) {
            if (cached.stale || !cached.answered ||
                now - cached.answeredMs.load(std::memory_order_relaxed) <= shared_.freshForMs)
                continue;
            cached.stale = true;
            cached.publish();
        }
    }

    // Reads every block, unless the last round is still being answered.
    void poll() {
        if (!open_ || reading_ > 0) return;
        if (blocks_.empty()) {
            if (linkState() != Link::Connected) connected();
            return;
        }
        ++round_;
        for (const Block& block : blocks_) read(block);
    }

    void read(const Block& block) {
        std::vector<std::uint64_t> writes;
        {
            std::lock_guard lock(shared_.mutex);
            for (int index : block.spans) writes.push_back(shared_.cache[index].writes);
        }
        ++reading_;
        issue(readRequest(block.kind, block.address, block.count),
              "reading " + registers(block.kind, block.address, block.count),
              Clock::now() + milliseconds(shared_.settings.timeoutMs),
              [this, block, writes, round = round_](const Answer& answer) {
                  if (round == round_) polled(block, writes, answer);
              });
    }

    void polled(const Block& block, const std::vector<std::uint64_t>& writes,
                const Answer& answer) {
        {
            std::lock_guard lock(shared_.mutex);
            for (std::size_t k = 0; k < block.spans.size(); ++k) {
                Shared::Cached& cached = shared_.cache[block.spans[k]];
                if (answer.fault) {
                    cached.fault = answer.fault;
                    cached.publish();
                    continue;
                }
                if (cached.writes != writes[k]) continue;  // written since: the next poll reads it
                const Span& span = shared_.spans[block.spans[k]];
                for (int w = 0; w < span.count; ++w)
                    cached.words[w] = answer.words[span.address - block.address + w];
                cached.answered = true;
                cached.stale = false;
                cached.fault.reset();
                cached.publish(coarseMs());
            }
        }
        // A block refused for what it asks may hold an address the machine lacks: from now
        // on each of its spans is read alone, at once, within this round, so that only the
        // one it lacks stays unreadable.
        if (answer.fault && block.spans.size() > 1 && namesTheRequest(answer.exception)) {
            for (const Block& alone : splitBlock(block)) read(alone);
        }
        if (--reading_ == 0 && linkState() != Link::Connected) connected();
    }

    Link linkState() const {
        std::lock_guard lock(shared_.mutex);
        return shared_.state.link;
    }

    // Replaces the block by one block for each of its spans, which it returns.
    std::vector<Block> splitBlock(const Block& refused) {
        const auto at = std::ranges::find_if(blocks_, [&](const Block& b) {
            return b.kind == refused.kind && b.address == refused.address &&
                   b.count == refused.count;
        });
        if (at == blocks_.end()) return {};
        std::vector<Block> alone;
        for (int index : at->spans) {
            const Span& span = shared_.spans[index];
            alone.push_back(Block{span.kind, span.address, span.count, {index}});
        }
        const auto position = blocks_.erase(at);
        blocks_.insert(position, alone.begin(), alone.end());
        return alone;
    }

    // A write was answered with its echo: spans that share its registers take the written
    // words; under the lock.
    void written(const WriteBlock& block) {
        const int count = block.bit ? 1 : static_cast<int>(block.words.size());
        for (std::size_t s = 0; s < shared_.spans.size(); ++s) {
            const Span& span = shared_.spans[s];
            Shared::Cached& cached = shared_.cache[s];
            if (span.kind != block.kind) continue;
            for (int w = 0; w < span.count; ++w) {
                const int offset = span.address + w - block.address;
                if (offset < 0 || offset >= count) continue;
                ++cached.writes;
                const auto mask = static_cast<std::uint16_t>(block.bit ? 1u << *block.bit : 0u);
                if (!block.bit) {
                    cached.words[w] = block.words[offset];
                } else if (block.words[0]) {
                    cached.words[w] = static_cast<std::uint16_t>(cached.words[w] | mask);
                } else {
                    cached.words[w] = static_cast<std::uint16_t>(cached.words[w] & ~mask);
                }
                cached.publish();
            }
        }
    }

    Shared& shared_;
    std::vector<Block> blocks_;
    QObject context_;  // the receiver of the timers' and the transport's calls
    std::unique_ptr<Transport> transport_;
    QTimer connectTimer_, reconnectTimer_, pollTimer_, deadlineTimer_;
    std::map<std::uint64_t, Outstanding> outstanding_;
    std::uint64_t lastRequest_ = 0;
    bool open_ = false;
    int pauseMs_ = kFirstPauseMs;
    int reading_ = 0;          // read requests of the present round not yet finished
    std::uint64_t round_ = 0;  // of polls; an answer of an earlier one is void
};

// Runs the worker's event loop; the worker is made and destroyed inside it.
class ModbusLink::Thread : public QThread {
  public:
    Thread(Shared& shared, MakeTransport makeTransport)
        : shared_(shared), makeTransport_(std::move(makeTransport)) {}

    // The worker, once the thread made it.
    Worker& worker() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return worker_ != nullptr; });
        return *worker_;
    }

  private:
    void run() override {
        Worker worker(shared_, makeTransport_);
        {
            std::lock_guard lock(mutex_);
            worker_ = &worker;
        }
        ready_.notify_all();
        exec();
    }

    Shared& shared_;
    const MakeTransport makeTransport_;
    std::mutex mutex_;
    std::condition_variable ready_;
    Worker* worker_ = nullptr;
};

ModbusLink::ModbusLink(const MachineSettings& settings, std::vector<Span> spans,
                       MakeTransport transport)
    : shared_(std::make_unique<Shared>(settings, std::move(spans))),
      thread_(std::make_unique<Thread>(*shared_, std::move(transport))),
      published_(shared_->published.get()),
      lockFree_(&shared_->waitedForFirstPoll) {
    thread_->start();
    thread_->worker();
}

ModbusLink::~ModbusLink() {
    thread_->quit();
    thread_->wait();
}

std::optional<Fault> ModbusLink::readLocked(int index, std::span<std::uint16_t> words) {
    std::unique_lock lock(shared_->mutex);
    if (!shared_->waitedForFirstPoll) {
        shared_->waitedForFirstPoll = true;
        shared_->changed.wait_for(lock, milliseconds(shared_->settings.timeoutMs),
                                  [&] { return shared_->firstPollDone; });
    }
    const Shared::Cached& cached = shared_->cache[index];
    if (cached.fault) return cached.fault;
    if (!cached.answered) return Fault{kNoFreshValue, "no answer yet"};
    const std::int64_t age = coarseMs() - cached.answeredMs.load(std::memory_order_relaxed);
    if (age > shared_->freshForMs)
        return Fault{kNoFreshValue, "the last answer is " + std::to_string(age) + " ms old"};
    std::copy_n(cached.words.begin(), words.size(), words.begin());
    return std::nullopt;
}

std::vector<std::optional<Fault>> ModbusLink::write(const std::vector<SpanWrite>& writes) {
    const int timeoutMs = shared_->settings.timeoutMs;
    const auto start = Clock::now();
    auto pending =
        std::make_shared<PendingWrites>(planWrites(shared_->spans, writes), writes.size(), start,
                                        milliseconds(timeoutMs + kWriteGraceMs));
    // What is told of a write that failed as a whole.
    auto failAll = [&](const Fault& fault) {
        for (const WriteBlock& block : pending->blocks) shared_->noteError(writing(block), fault);
        return std::vector<std::optional<Fault>>(writes.size(), fault);
    };
    {
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait_until(lock, start + milliseconds(timeoutMs),
                                    [&] { return shared_->state.link != Link::Connecting; });
        std::optional<Fault> refused;
        if (shared_->state.link == Link::Connecting) {
            refused = Fault{kNotReachable, "not connected yet"};
        } else if (shared_->state.link == Link::Unreachable) {
            refused =
                Fault{kNotReachable, "not reachable since " + timeOfDay(shared_->state.since) +
                                         " (" + shared_->state.reason + ")"};
        } else if (!shared_->answering) {
            refused = Fault{kNoAnswer, "it did not answer its last request within " +
                                           std::to_string(timeoutMs) + " ms"};
        }
        if (refused) return failAll(*refused);
    }
    Worker& worker = thread_->worker();
    QMetaObject::invokeMethod(
        &worker.context(), [&worker, pending] { worker.send(pending); }, Qt::QueuedConnection);
    std::unique_lock lock(pending->mutex);
    if (!pending->done.wait_until(lock, pending->givenUpAt(), [&] { return pending->finished; })) {
        // What was not settled yet is told as unanswered, and never sent from now on.
        pending->abandoned = true;
        const Fault fault{kNoAnswer, noAnswerWithin(timeoutMs)};
        std::vector<std::optional<Fault>> faults = pending->faults;
        std::string what;
        for (const WriteBlock& block : pending->blocks) {
            if (pending->settled[block.writes[0]]) continue;
            if (what.empty()) what = writing(block);
            for (int w : block.writes) faults[w] = fault;
        }
        lock.unlock();
        std::lock_guard shared(shared_->mutex);
        shared_->noteError(what, fault);
        return faults;
    }
    return pending->faults;
}

MachineState ModbusLink::state() const {
    std::lock_guard lock(shared_->mutex);
    MachineState state = shared_->state;
    state.current = state.link == Link::Connected &&
                    std::ranges::all_of(shared_->cache, &Shared::Cached::isCurrent);
    return state;
}

bool ModbusLink::waitFor(Link link, std::chrono::milliseconds limit) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, limit, [&] { return shared_->state.link == link; });
}

}  // namespace velkaro::runtime::machine
