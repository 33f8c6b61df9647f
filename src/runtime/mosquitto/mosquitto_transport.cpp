// SPDX-License-Identifier: MIT
#include "runtime/mosquitto/mosquitto_transport.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace velkaro::runtime::fleet {

namespace {

using Clock = std::chrono::steady_clock;

// Counted from the return of the connect call, not from the start of the attempt.
constexpr auto kLoginTimeout = std::chrono::seconds(10);
constexpr auto kSteadySession = std::chrono::seconds(60);
constexpr int kLongestWaitSeconds = 60;
constexpr int kReceiveMaximum = 65535;
// Bounds how late attempt() notices a login timeout or a steady session on a socket where nothing
// happens.
constexpr int kLoopMs = 100;
// stop() can wait this long twice, for the acknowledgement and for the socket to close, and then
// kThreadEndWait for the thread: its waits add up to at most 7 s.
constexpr auto kGoodbyeWait = std::chrono::seconds(2);
constexpr auto kThreadEndWait = std::chrono::seconds(3);

// mosquitto_lib_init() works for the whole process, so it runs once however many transports are
// made.
std::once_flag libraryReady;

std::string loginRefusal(int code) {
    const std::string refused = "The broker refused the login: ";
    switch (code) {
        case MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION:
            return refused + "it does not speak MQTT 5";
        case MQTT_RC_CLIENTID_NOT_VALID:
            return refused + "it does not accept this panel's identity";
        case MQTT_RC_BAD_USERNAME_OR_PASSWORD:
            return refused + "wrong user name or password";
        case MQTT_RC_NOT_AUTHORIZED:
            // mosquitto's answer to a wrong password as well
            return refused + "wrong user name or password, or this panel is not authorised";
        case MQTT_RC_SERVER_UNAVAILABLE:
        case MQTT_RC_SERVER_BUSY:
            return refused + "it is not available";
        default:
            return refused + mosquitto_reason_string(code) + " (" + std::to_string(code) + ")";
    }
}

// libmosquitto takes a null pointer as "not given", while an empty string would count as a value.
// The pointer belongs to `text` and is valid only as long as that is unchanged.
const char* orNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

// The client and what its network thread knows; the thread holds it as long as it runs,
// which may be past the transport's end when a connection attempt blocks.
struct MosquittoTransport::Link {
    using Event = std::function<void(MosquittoTransport&)>;

    mosquitto* client = nullptr;
    FleetSettings settings;
    std::string address;  // "host:port"

    std::mutex mutex;
    std::condition_variable changed;
    // Under mutex:
    bool stopping = false;
    // std::thread::join() has no time limit; this flag lets endThread() wait for a bounded time
    // before it chooses between join and detach.
    bool ended = false;               // the network thread has ended
    std::function<void()> wakeOwner;  // asks the owner's thread to deliver; none once stopped
    std::deque<Event> posted;
    bool watchAcks = false;  // the goodbye waits for its acknowledgement
    // Ids of the publications acknowledged since stop() began to watch.
    std::vector<int> acked;
    bool socketClosed = false;

    // The network thread's alone: the attempt under way.
    std::string refusal;  // the broker's refusal of the login
    std::string tlsError;
    bool loginAnswered = false;
    bool sessionUp = false;
    Clock::time_point sessionBegun;
    int waitSeconds = 1;

    // Wakes the network thread when the owner's thread queued a packet.
    const int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

    // Runs on whichever thread drops the last reference: the owner's after a join, or a detached
    // network thread when its run() returns at last.
    ~Link() {
        if (client != nullptr) mosquitto_destroy(client);
        ::close(wakeFd);
    }

    // An eventfd adds up what is written, so several wakes before the next turn become one. The
    // result can be ignored: a write fails with a full counter only when the descriptor is
    // readable already.
    void wakeNetwork() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }

    // One turn of the session: waits up to kLoopMs for the socket or a wake-up, then reads,
    // writes and keeps the session alive. (libmosquitto's own loop waits with select(),
    // which takes no descriptor above 1023.)
    int turn() {
        // The socket is asked for anew on each turn, since every connection has another one.
        pollfd waiting[2] = {{mosquitto_socket(client), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (mosquitto_want_write(client)) waiting[0].events |= POLLOUT;
        // An interrupted poll() leaves both revents at 0, so the turn goes on to the writing and
        // the keep-alive.
        if (::poll(waiting, 2, kLoopMs) < 0 && errno != EINTR) return MOSQ_ERR_ERRNO;
        if ((waiting[1].revents & POLLIN) != 0) {
            // Reading sets the counter back to 0; without it every later poll() would return at
            // once and the loop would spin.
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
        }
        // A hang-up or an error also goes to the read, so that libmosquitto finds the failure
        // itself and returns its code.
        if ((waiting[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const int rc = mosquitto_loop_read(client, 1);
            if (rc != MOSQ_ERR_SUCCESS) return rc;
        }
        // Asked again after the poll: the read may have queued acknowledgements, and a wake-up
        // means that the owner's thread queued a packet after the events above were chosen.
        if (mosquitto_want_write(client)) {
            const int rc = mosquitto_loop_write(client, 1);
            if (rc != MOSQ_ERR_SUCCESS) return rc;
        }
        return mosquitto_loop_misc(client);
    }

    static Link& of(void* user) { return *static_cast<Link*>(user); }

    // Hands an event to the owner's thread. Only the event that finds the queue empty wakes it,
    // because deliver() takes everything queued: three events before a delivery cost one wake.
    // wakeOwner is called under the mutex, and endThread() clears it under the same mutex, so it
    // can't be running once the owner has gone on to end.
    void post(Event event) {
        const std::lock_guard lock(mutex);
        if (!wakeOwner) return;
        posted.push_back(std::move(event));
        if (posted.size() == 1) wakeOwner();
    }

    bool stopRequested() {
        const std::lock_guard lock(mutex);
        return stopping;
    }

    // The network thread's whole life: attempt, report, wait, again. Each failed attempt is told
    // as lost, also when no session had come up.
    void run() {
        for (;;) {
            const std::string reason = attempt();
            if (reason.empty()) break;
            post([reason](MosquittoTransport& t) {
                t.sessionUp_ = false;
                t.outstanding_.clear();
                if (t.events_.lost) t.events_.lost(reason);
            });
            std::unique_lock lock(mutex);
            // The condition is checked before the wait as well, so a stop requested just before is
            // not missed, and one requested during a wait of 60 s ends it at once.
            if (changed.wait_for(lock, std::chrono::seconds(waitSeconds), [&] { return stopping; }))
                break;
            // Gives waits of 1, 2, 4, 8, 16, 32 and then 60 s, until attempt() sets it back to 1.
            waitSeconds = std::min(waitSeconds * 2, kLongestWaitSeconds);
        }
        // The lock taken in the loop is released on leaving its body, so taking the mutex again
        // here does not deadlock. Nothing of the transport may be touched from here on.
        const std::lock_guard lock(mutex);
        ended = true;
        changed.notify_all();
    }

    // One attempt and the session it opens, until either ends: the reason, or "" when the
    // transport stops.
    std::string attempt() {
        // What an earlier attempt left must go first: failure() puts a refusal before everything
        // else and would report an old one for a new cause.
        refusal.clear();
        tlsError.clear();
        loginAnswered = sessionUp = false;
        mosquitto_property* properties = nullptr;
        mosquitto_property_add_int32(&properties, MQTT_PROP_MAXIMUM_PACKET_SIZE, kMaxPacketBytes);
        // Cleared so that the check for a dropped connection below does not read an errno left by
        // some earlier call.
        errno = 0;
        // Blocks while the connection is made, and `stopping` is not looked at meanwhile; for this
        // reason endThread() can't count on a prompt end.
        const int rc =
            mosquitto_connect_bind_v5(client, settings.host.c_str(), settings.brokerPort(),
                                      settings.keepAliveSeconds, nullptr, properties);
        mosquitto_property_free_all(&properties);
        if (rc != MOSQ_ERR_SUCCESS) {
            // A connection that was made and then dropped while the login was written.
            const bool dropped = rc == MOSQ_ERR_ERRNO && (errno == ECONNRESET || errno == EPIPE);
            return failure(rc, dropped);
        }
        const Clock::time_point begun = Clock::now();
        bool steadyTold = false;
        for (;;) {
            if (stopRequested()) {
                mosquitto_disconnect(client);
                return "";
            }
            const int looped = turn();
            // An error that comes after a stop was requested is part of stopping, not a loss to
            // report.
            if (looped != MOSQ_ERR_SUCCESS) return stopRequested() ? "" : failure(looped, true);
            const Clock::time_point now = Clock::now();
            if (!loginAnswered && now - begun > kLoginTimeout) {
                mosquitto_disconnect(client);
                return "The broker " + address + " did not answer the login within " +
                       std::to_string(kLoginTimeout.count()) + " s";
            }
            // Told once per session. Only here does the wait return to 1 s, so a broker that
            // accepts the login and drops the session after 5 s still meets ever longer waits.
            if (sessionUp && !steadyTold && now - sessionBegun >= kSteadySession) {
                steadyTold = true;
                waitSeconds = 1;
                post([](MosquittoTransport& t) {
                    if (t.events_.steady) t.events_.steady();
                });
            }
        }
    }

    // The most telling cause comes first: the broker's own refusal, then TLS, then how far the
    // attempt got. `connected` is true for every failure after the connect call succeeded, so an
    // unanswered login is told apart from a broker that was never reached.
    std::string failure(int rc, bool connected) const {
        if (!refusal.empty()) return refusal;
        if (!tlsError.empty() || rc == MOSQ_ERR_TLS)
            return "The TLS connection to the broker " + address + " failed: " +
                   (tlsError.empty() ? std::string(mosquitto_strerror(rc)) : tlsError);
        if (!connected) return "The broker " + address + " can not be reached";
        if (!loginAnswered)
            return "The broker " + address + " closed the connection before answering the login" +
                   (settings.tls() ? "" : " (does it expect TLS?)");
        return "The connection to the broker was lost";
    }

    // The callbacks get the Link as their user pointer and never touch the transport directly:
    // what concerns it goes through post(), with the values copied into the event.
    void setCallbacks() {
        mosquitto_connect_v5_callback_set(
            client, [](mosquitto*, void* user, int rc, int, const mosquitto_property*) {
                Link& l = of(user);
                l.loginAnswered = true;
                if (rc != 0) {
                    l.refusal = loginRefusal(rc);
                    return;
                }
                l.sessionUp = true;
                l.sessionBegun = Clock::now();
                // The transport's own sessionUp_ changes only on the owner's thread, so publish()
                // reads it without a lock; it may trail the Link's flag by one delivery.
                l.post([](MosquittoTransport& t) {
                    t.sessionUp_ = true;
                    if (t.events_.connected) t.events_.connected();
                });
            });
        mosquitto_disconnect_v5_callback_set(
            client, [](mosquitto*, void* user, int, const mosquitto_property*) {
                Link& l = of(user);
                const std::lock_guard lock(l.mutex);
                l.socketClosed = true;
                l.changed.notify_all();
            });
        // A TLS connection that fails says why only in libmosquitto's log ("OpenSSL
        // Error[0]: error:0A000086:SSL routines::certificate verify failed"); the first such
        // line of an attempt names its cause.
        mosquitto_log_callback_set(client, [](mosquitto*, void* user, int level, const char* text) {
            Link& l = of(user);
            const std::string line = text;
            // Keeps what follows the last colon, here "certificate verify failed". In a line with
            // no colon, npos + 1 is 0 and the whole line is kept.
            if (level == MOSQ_LOG_ERR && line.starts_with("OpenSSL Error") && l.tlsError.empty())
                l.tlsError = line.substr(line.find_last_of(':') + 1);
        });
        mosquitto_publish_v5_callback_set(
            client, [](mosquitto*, void* user, int mid, int code, const mosquitto_property*) {
                Link& l = of(user);
                {
                    const std::lock_guard lock(l.mutex);
                    // stop() blocks the owner's thread, so an event posted below can't be
                    // delivered to it; this list tells it instead. It is filled only while stop()
                    // watches, or it would grow with every publication.
                    if (l.watchAcks) l.acked.push_back(mid);
                    l.changed.notify_all();
                }
                l.post([mid, code](MosquittoTransport& t) { t.answered(mid, code, false); });
            });
        mosquitto_subscribe_v5_callback_set(
            client, [](mosquitto*, void* user, int mid, int count, const int* granted,
                       const mosquitto_property*) {
                // subscribe() asks for one filter at a time, so the first code is the whole
                // answer; an answer without codes counts as a refusal.
                const int code = count > 0 ? granted[0] : MQTT_RC_UNSPECIFIED;
                of(user).post([mid, code](MosquittoTransport& t) { t.answered(mid, code, true); });
            });
        mosquitto_message_v5_callback_set(
            client,
            [](mosquitto*, void* user, const mosquitto_message* m, const mosquitto_property*) {
                // Topic and payload are copied because libmosquitto frees the message after the
                // callback. The payload is taken by its length, as it need not end in a zero and
                // may contain some.
                std::string topic(m->topic);
                std::string payload(static_cast<const char*>(m->payload),
                                    static_cast<std::size_t>(m->payloadlen));
                of(user).post([topic = std::move(topic),
                               payload = std::move(payload)](MosquittoTransport& t) {
                    if (t.events_.message) t.events_.message(topic, payload);
                });
            });
    }
};

// Sets up the client without connecting; start() begins that. When a later step throws, link_ is
// destroyed with the members already made and takes the client with it.
MosquittoTransport::MosquittoTransport(const FleetSettings& settings, const std::string& password)
    : link_(std::make_shared<Link>()), receiver_(std::make_unique<QObject>()) {
    std::call_once(libraryReady, [] { mosquitto_lib_init(); });
    Link& l = *link_;
    l.settings = settings;
    l.address = settings.host + ":" + std::to_string(settings.brokerPort());
    // The client id comes from the panel's name, and a broker keeps one connection per id: two
    // panels of the same name would push each other off. `true` asks for a clean start.
    l.client = mosquitto_new(("velkaro-" + settings.panel).c_str(), true, link_.get());
    if (l.client == nullptr) throw std::runtime_error("libmosquitto can not make a client");
    // Tells libmosquitto that a thread of our own runs its loop while another one publishes and
    // subscribes, so that it locks accordingly.
    mosquitto_threaded_set(l.client, true);
    mosquitto_int_option(l.client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_int_option(l.client, MOSQ_OPT_RECEIVE_MAXIMUM, kReceiveMaximum);
    if (!settings.user.empty() || !password.empty())
        mosquitto_username_pw_set(l.client, orNull(settings.user), orNull(password));
    if (settings.tls()) {
        const int rc =
            mosquitto_tls_set(l.client, settings.caFile.c_str(), nullptr, orNull(settings.certFile),
                              orNull(settings.keyFile), nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            throw std::runtime_error(std::string("the TLS files can not be used: ") +
                                     mosquitto_strerror(rc));
    }
    l.setCallbacks();
}

// Sends no goodbye of its own; after stop() there is no thread left to end.
MosquittoTransport::~MosquittoTransport() {
    endThread();
}

// The events, the will and wakeOwner are all in place before the thread starts: the will travels
// in the login itself, and wakeOwner can be set without the mutex only while no other thread
// exists.
void MosquittoTransport::start(const std::string& willTopic, const std::string& willPayload,
                               TransportEvents events) {
    events_ = std::move(events);
    mosquitto_will_set(link_->client, willTopic.c_str(), static_cast<int>(willPayload.size()),
                       willPayload.data(), 1, true);
    // The queued call runs in the event loop of the thread receiver_ lives on. Qt drops calls
    // still queued for an object that is destroyed, so `this` is not used after the transport's
    // end.
    link_->wakeOwner = [this] {
        QMetaObject::invokeMethod(
            receiver_.get(), [this] { deliver(); }, Qt::QueuedConnection);
    };
    // The thread holds a share of the Link and not `this`, which lets it outlive the transport
    // when detached.
    thread_ = std::thread([link = link_] { link->run(); });
}

// Returns the id that delivered or refused will name later, or -1 when there is no session or
// libmosquitto does not take the message.
int MosquittoTransport::publish(const std::string& topic, const std::string& payload,
                                bool retained) {
    if (!sessionUp_) return -1;
    int id = -1;
    const int rc =
        mosquitto_publish_v5(link_->client, &id, topic.c_str(), static_cast<int>(payload.size()),
                             payload.data(), 1, retained, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) return -1;
    link_->wakeNetwork();
    // The answer may reach the network thread before this line, but answered() runs on this thread
    // through deliver(), so the entry is there by then.
    outstanding_[id] = "the message on " + topic;
    return id;
}

void MosquittoTransport::subscribe(const std::string& filter) {
    int id = -1;
    if (mosquitto_subscribe_v5(link_->client, &id, filter.c_str(), 1, 0, nullptr) ==
        MOSQ_ERR_SUCCESS) {
        link_->wakeNetwork();
        outstanding_[id] = "the subscription to " + filter;
    }
}

void MosquittoTransport::unsubscribe(const std::string& filter) {
    // Leaves no entry in outstanding_, since no callback for its answer is set.
    mosquitto_unsubscribe(link_->client, nullptr, filter.c_str());
    link_->wakeNetwork();
}

void MosquittoTransport::answered(int id, int code, bool subscription) {
    // Takes the entry out in either case. It is missing when a loss cleared the map in between,
    // and the refusal then speaks of "a request".
    const auto what = outstanding_.extract(id);
    // MQTT 5 reason codes from 128 up are failures; lower ones are successes, such as 1 for a
    // granted QoS 1.
    if (code >= MQTT_RC_UNSPECIFIED) {
        if (events_.refused)
            events_.refused(subscription ? -1 : id, "The broker refused " +
                                                        (what ? what.mapped() : "a request") +
                                                        ": " + mosquitto_reason_string(code));
    } else if (!subscription && events_.delivered) {
        events_.delivered(id);
    }
}

void MosquittoTransport::stop(const std::string& goodbyeTopic, const std::string& goodbyePayload) {
    if (!thread_.joinable()) return;
    Link& l = *link_;
    if (sessionUp_) {
        // The goodbye is acknowledged before the DISCONNECT goes, and the socket closes only
        // after it: a broker that finds the connection gone first publishes the last will
        // instead. Each wait is bounded, for a broker that does not answer.
        std::unique_lock lock(l.mutex);
        // Set before the goodbye is sent: an acknowledgement that comes before the wait begins is
        // then already in the list. The mutex is released around the calls to libmosquitto,
        // because the callbacks lock it too.
        l.watchAcks = true;
        l.acked.clear();
        // May still be true from an earlier connection, which would end the second wait at once.
        l.socketClosed = false;
        lock.unlock();
        int id = -1;
        const int rc = mosquitto_publish(l.client, &id, goodbyeTopic.c_str(),
                                         static_cast<int>(goodbyePayload.size()),
                                         goodbyePayload.data(), 1, true);
        l.wakeNetwork();
        lock.lock();
        if (rc == MOSQ_ERR_SUCCESS)
            l.changed.wait_for(lock, kGoodbyeWait,
                               [&] { return std::ranges::find(l.acked, id) != l.acked.end(); });
        lock.unlock();
        mosquitto_disconnect(l.client);
        l.wakeNetwork();
        lock.lock();
        l.changed.wait_for(lock, kGoodbyeWait, [&] { return l.socketClosed; });
    }
    endThread();
}

void MosquittoTransport::endThread() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(link_->mutex);
    link_->stopping = true;
    // From here post() drops whatever comes, so a thread that is still running no longer reaches
    // the transport. Events not yet delivered go too, among them the loss that stop()'s own
    // disconnect can cause.
    link_->wakeOwner = nullptr;
    link_->posted.clear();
    link_->changed.notify_all();
    // Ends a poll() under way, so that the stop is seen without waiting out kLoopMs.
    link_->wakeNetwork();
    // The wait releases the mutex, which run() needs to set `ended`.
    const bool ended = link_->changed.wait_for(lock, kThreadEndWait, [&] { return link_->ended; });
    lock.unlock();
    if (ended) {
        thread_.join();
    } else {
        // The thread's share of the Link keeps the client and the mutex alive until it returns.
        thread_.detach();
    }
    sessionUp_ = false;
}

// Takes the whole queue in one swap and runs the events in their order without the mutex, so that
// their handlers may call publish() or stop(), which lock or wait. An event posted meanwhile finds
// the queue empty and wakes this thread again.
void MosquittoTransport::deliver() {
    std::deque<Link::Event> events;
    {
        const std::lock_guard lock(link_->mutex);
        events.swap(link_->posted);
    }
    for (const Link::Event& event : events) event(*this);
}

}  // namespace velkaro::runtime::fleet
