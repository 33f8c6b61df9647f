// SPDX-License-Identifier: MIT
#include "runtime/modbus/modbus_link.h"

#include <QModbusDataUnit>
#include <QModbusReply>
#include <QModbusRequest>
#include <QModbusTcpClient>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>

namespace velkaro::runtime::machine {

namespace {

using WallClock = std::chrono::system_clock;

constexpr int kFirstPauseMs = 250;  // before the first reconnection; doubled up to:
constexpr int kLongestPauseMs = 5000;
constexpr auto kWriteGrace = std::chrono::milliseconds(250);  // beyond the client's timeout

QModbusDataUnit::RegisterType registerType(RegisterKind kind) {
    switch (kind) {
        case RegisterKind::Coil:
            return QModbusDataUnit::Coils;
        case RegisterKind::DiscreteInput:
            return QModbusDataUnit::DiscreteInputs;
        case RegisterKind::InputRegister:
            return QModbusDataUnit::InputRegisters;
        case RegisterKind::HoldingRegister:
            return QModbusDataUnit::HoldingRegisters;
    }
    return QModbusDataUnit::Invalid;
}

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

std::string exceptionName(int code) {
    switch (code) {
        case 1:
            return "illegal function";
        case 2:
            return "illegal data address";
        case 3:
            return "illegal data value";
        case 4:
            return "server device failure";
        case 5:
            return "acknowledge";
        case 6:
            return "server device busy";
        case 8:
            return "memory parity error";
        case 10:
            return "gateway path unavailable";
        case 11:
            return "gateway target device failed to respond";
        default:
            return "unknown";
    }
}

// True when `reply` answers the mask write `request` with its echo, the answer that
// means success. (Qt 6.4 takes that echo for an invalid response.)
bool echoes(const QModbusReply& reply, const QModbusRequest& request) {
    return request.isValid() && reply.error() == QModbusDevice::InvalidResponseError &&
           reply.rawResult().functionCode() == request.functionCode() &&
           reply.rawResult().data() == request.data();
}

// What went wrong with a finished reply.
Fault faultOf(const QModbusReply& reply, int timeoutMs) {
    switch (reply.error()) {
        case QModbusDevice::ProtocolError: {
            // The exception code is the answer's first data byte. (Qt's exceptionCode()
            // loads the function code with its exception bit as an enum outside its
            // range, which is undefined.)
            const QByteArray data = reply.rawResult().data();
            const int code = data.isEmpty() ? 0 : static_cast<unsigned char>(data.at(0));
            return {kRefused,
                    "Modbus exception " + std::to_string(code) + " (" + exceptionName(code) + ")"};
        }
        case QModbusDevice::TimeoutError:
            return {kNoAnswer, "no answer within " + std::to_string(timeoutMs) + " ms"};
        case QModbusDevice::ConnectionError:
        case QModbusDevice::ReplyAbortedError:
            return {kNotReachable,
                    "the connection was lost (" + reply.errorString().toStdString() + ")"};
        default:
            return {kNoAnswer, "no valid answer (" + reply.errorString().toStdString() + ")"};
    }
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

    // Records a failed request for the engineer.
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
    bool answering = true;  // false after a request timed out, until the next answer
};

// A write waited for by the UI thread; the client's thread finishes it.
struct PendingWrite {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<Fault> fault;

    void finish(std::optional<Fault> result) {
        {
            std::lock_guard lock(mutex);
            finished = true;
            fault = std::move(result);
        }
        done.notify_all();
    }
};

// Lives in the client's thread: made there, called there, destroyed there.
class ModbusLink::Worker {
  public:
    explicit Worker(Shared& shared) : shared_(shared), blocks_(planPolls(shared.spans)) {
        const MachineSettings& s = shared_.settings;
        client_.setConnectionParameter(QModbusDevice::NetworkAddressParameter,
                                       QString::fromStdString(s.address));
        client_.setConnectionParameter(QModbusDevice::NetworkPortParameter, s.port);
        client_.setTimeout(s.timeoutMs);
        client_.setNumberOfRetries(0);
        QObject::connect(&client_, &QModbusDevice::errorOccurred, &client_, [this](auto error) {
            if (error == QModbusDevice::ConnectionError)
                lossReason_ = client_.errorString().toStdString();
        });
        QObject::connect(&client_, &QModbusDevice::stateChanged, &client_,
                         [this](QModbusDevice::State state) { stateChanged(state); });
        connectTimer_.setSingleShot(true);
        QObject::connect(&connectTimer_, &QTimer::timeout, &client_, [this] {
            lossReason_ =
                "no connection within " + std::to_string(shared_.settings.timeoutMs) + " ms";
            client_.disconnectDevice();
            lost();
        });
        reconnectTimer_.setSingleShot(true);
        QObject::connect(&reconnectTimer_, &QTimer::timeout, &client_, [this] { connectNow(); });
        pollTimer_.setInterval(s.pollIntervalMs);
        QObject::connect(&pollTimer_, &QTimer::timeout, &client_, [this] {
            markStale();
            poll();
        });
        connectNow();
    }

    ~Worker() {
        QObject::disconnect(&client_, nullptr, nullptr, nullptr);
        client_.disconnectDevice();
    }

    QObject& context() { return client_; }

    void send(int index, std::vector<std::uint16_t> words, std::optional<int> bit,
              std::shared_ptr<PendingWrite> pending) {
        const Span& span = shared_.spans[index];
        QModbusReply* reply = nullptr;
        QModbusRequest maskWrite;
        if (bit) {
            const auto mask = static_cast<quint16>(1u << *bit);
            maskWrite = QModbusRequest(QModbusRequest::MaskWriteRegister, span.address,
                                       static_cast<quint16>(~mask),
                                       static_cast<quint16>(words[0] ? mask : 0));
            reply = client_.sendRawRequest(maskWrite, shared_.settings.unit);
        } else {
            QModbusDataUnit unit(registerType(span.kind), span.address,
                                 QList<quint16>(words.begin(), words.end()));
            reply = client_.sendWriteRequest(unit, shared_.settings.unit);
        }
        const std::string what =
            "writing " + std::string(kindName(span.kind)) + " " + std::to_string(span.address);
        if (!reply) {
            const Fault fault{kNotReachable, client_.errorString().toStdString()};
            std::lock_guard lock(shared_.mutex);
            shared_.noteError(what, fault);
            pending->finish(fault);
            return;
        }
        QObject::connect(reply, &QModbusReply::finished, &client_, [=, this] {
            reply->deleteLater();
            std::optional<Fault> fault;
            {
                std::lock_guard lock(shared_.mutex);
                if (reply->error() == QModbusDevice::NoError || echoes(*reply, maskWrite)) {
                    shared_.answering = true;
                    written(span, words, bit);
                } else {
                    fault = faultOf(*reply, shared_.settings.timeoutMs);
                    if (fault->number == kNoAnswer) shared_.answering = false;
                    shared_.noteError(what, *fault);
                }
            }
            pending->finish(fault);
        });
    }

  private:
    void connectNow() {
        lossReason_.clear();
        if (!client_.connectDevice()) {
            lossReason_ = client_.errorString().toStdString();
            lost();
            return;
        }
        connectTimer_.start(shared_.settings.timeoutMs);
    }

    void stateChanged(QModbusDevice::State state) {
        if (state == QModbusDevice::ConnectedState) {
            connectTimer_.stop();
            pauseMs_ = kFirstPauseMs;
            {
                std::lock_guard lock(shared_.mutex);
                shared_.answering = true;
            }
            pollTimer_.start();
            poll();
        } else if (state == QModbusDevice::UnconnectedState) {
            lost();
        }
    }

    // The connection failed or ended: every span is unreadable until the next one, which
    // is tried after a pause that doubles with each failure.
    void lost() {
        connectTimer_.stop();
        pollTimer_.stop();
        outstanding_ = 0;
        ++round_;                                // what the lost connection still answers is void
        if (reconnectTimer_.isActive()) return;  // this loss is known already
        const std::string reason = lossReason_.empty() ? "the connection was closed" : lossReason_;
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

    // The connection counts as made once the first round of reads after it is answered,
    // so that whoever waits for it then reads fresh values.
    void connected() {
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
        if (client_.state() != QModbusDevice::ConnectedState || outstanding_ > 0) return;
        if (blocks_.empty()) {
            if (linkState() != Link::Connected) connected();
            return;
        }
        ++round_;
        for (const Block& block : blocks_) {
            std::vector<std::uint64_t> writes;
            {
                std::lock_guard lock(shared_.mutex);
                for (int index : block.spans) writes.push_back(shared_.cache[index].writes);
            }
            QModbusReply* reply =
                client_.sendReadRequest(QModbusDataUnit(registerType(block.kind), block.address,
                                                        static_cast<quint16>(block.count)),
                                        shared_.settings.unit);
            if (!reply) continue;  // the connection is going; lost() follows
            ++outstanding_;
            QObject::connect(reply, &QModbusReply::finished, &client_, [=, this, round = round_] {
                reply->deleteLater();
                if (round == round_) polled(block, writes, *reply);
            });
        }
    }

    void polled(const Block& block, const std::vector<std::uint64_t>& writes, QModbusReply& reply) {
        bool split = false, roundDone = false;
        {
            std::lock_guard lock(shared_.mutex);
            if (reply.error() == QModbusDevice::NoError) {
                const QModbusDataUnit unit = reply.result();
                for (std::size_t k = 0; k < block.spans.size(); ++k) {
                    Shared::Cached& cached = shared_.cache[block.spans[k]];
                    if (cached.writes != writes[k])
                        continue;  // written since: the next poll reads it
                    const Span& span = shared_.spans[block.spans[k]];
                    for (int w = 0; w < span.count; ++w)
                        cached.words[w] = unit.value(span.address - block.address + w);
                    cached.answered = true;
                    cached.stale = false;
                    cached.fault.reset();
                    cached.publish(coarseMs());
                }
                shared_.answering = true;
            } else {
                const Fault fault = faultOf(reply, shared_.settings.timeoutMs);
                for (int index : block.spans) {
                    shared_.cache[index].fault = fault;
                    shared_.cache[index].publish();
                }
                if (fault.number == kNoAnswer) shared_.answering = false;
                shared_.noteError(
                    "reading " + std::string(kindName(block.kind)) + " " +
                        std::to_string(block.address) +
                        (block.count > 1 ? " to " + std::to_string(block.address + block.count - 1)
                                         : ""),
                    fault);
                split = fault.number == kRefused && block.spans.size() > 1;
            }
            roundDone = --outstanding_ == 0;
        }
        if (roundDone && linkState() != Link::Connected) connected();
        // A refused block may hold one address the machine lacks: from now on each of its
        // spans is read alone, so that only that one stays unreadable.
        if (split) splitBlock(block);
    }

    Link linkState() const {
        std::lock_guard lock(shared_.mutex);
        return shared_.state.link;
    }

    void splitBlock(const Block& refused) {
        const auto at = std::ranges::find_if(blocks_, [&](const Block& b) {
            return b.kind == refused.kind && b.address == refused.address &&
                   b.count == refused.count;
        });
        if (at == blocks_.end()) return;
        std::vector<Block> alone;
        for (int index : at->spans) {
            const Span& span = shared_.spans[index];
            alone.push_back(Block{span.kind, span.address, span.count, {index}});
        }
        const auto position = blocks_.erase(at);
        blocks_.insert(position, alone.begin(), alone.end());
    }

    // A write was answered: spans that share its registers take the written words.
    void written(const Span& target, const std::vector<std::uint16_t>& words,
                 std::optional<int> bit) {
        for (std::size_t s = 0; s < shared_.spans.size(); ++s) {
            const Span& span = shared_.spans[s];
            Shared::Cached& cached = shared_.cache[s];
            if (span.kind != target.kind) continue;
            for (int w = 0; w < span.count; ++w) {
                const int offset = span.address + w - target.address;
                if (offset < 0 || offset >= static_cast<int>(bit ? 1 : words.size())) continue;
                ++cached.writes;
                if (!bit) {
                    cached.words[w] = words[offset];
                } else if (words[0]) {
                    cached.words[w] = static_cast<std::uint16_t>(cached.words[w] | 1u << *bit);
                } else {
                    cached.words[w] = static_cast<std::uint16_t>(cached.words[w] & ~(1u << *bit));
                }
                cached.publish();
            }
        }
    }

    Shared& shared_;
    std::vector<Block> blocks_;
    QModbusTcpClient client_;
    QTimer connectTimer_, reconnectTimer_, pollTimer_;
    std::string lossReason_;
    int pauseMs_ = kFirstPauseMs;
    int outstanding_ = 0;      // read replies of the present round not yet finished
    std::uint64_t round_ = 0;  // of polls; a reply of an earlier one is void
};

// Runs the worker's event loop; the worker is made and destroyed inside it.
class ModbusLink::Thread : public QThread {
  public:
    explicit Thread(Shared& shared) : shared_(shared) {}

    // The worker, once the thread made it.
    Worker& worker() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return worker_ != nullptr; });
        return *worker_;
    }

  private:
    void run() override {
        Worker worker(shared_);
        {
            std::lock_guard lock(mutex_);
            worker_ = &worker;
        }
        ready_.notify_all();
        exec();
    }

    Shared& shared_;
    std::mutex mutex_;
    std::condition_variable ready_;
    Worker* worker_ = nullptr;
};

ModbusLink::ModbusLink(const MachineSettings& settings, std::vector<Span> spans)
    : shared_(std::make_unique<Shared>(settings, std::move(spans))),
      thread_(std::make_unique<Thread>(*shared_)),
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
        shared_->changed.wait_for(lock, std::chrono::milliseconds(shared_->settings.timeoutMs),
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

std::optional<Fault> ModbusLink::write(int index, std::span<const std::uint16_t> words,
                                       std::optional<int> bit) {
    {
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait_for(lock, std::chrono::milliseconds(shared_->settings.timeoutMs),
                                  [&] { return shared_->state.link != Link::Connecting; });
        if (shared_->state.link != Link::Connected) {
            return Fault{kNotReachable, shared_->state.link == Link::Connecting
                                            ? "not connected yet"
                                            : "not reachable since " +
                                                  timeOfDay(shared_->state.since) + " (" +
                                                  shared_->state.reason + ")"};
        }
        if (!shared_->answering) {
            return Fault{kNoAnswer, "it did not answer its last request within " +
                                        std::to_string(shared_->settings.timeoutMs) + " ms"};
        }
    }
    auto pending = std::make_shared<PendingWrite>();
    Worker& worker = thread_->worker();
    QMetaObject::invokeMethod(
        &worker.context(),
        [&worker, index, copy = std::vector<std::uint16_t>(words.begin(), words.end()), bit,
         pending] { worker.send(index, copy, bit, pending); },
        Qt::QueuedConnection);
    std::unique_lock lock(pending->mutex);
    const auto limit = std::chrono::milliseconds(shared_->settings.timeoutMs) + kWriteGrace;
    if (!pending->done.wait_for(lock, limit, [&] { return pending->finished; })) {
        return Fault{kNoAnswer,
                     "no answer within " + std::to_string(shared_->settings.timeoutMs) + " ms"};
    }
    return pending->fault;
}

MachineState ModbusLink::state() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->state;
}

bool ModbusLink::waitFor(Link link, std::chrono::milliseconds limit) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, limit, [&] { return shared_->state.link == link; });
}

}  // namespace velkaro::runtime::machine
