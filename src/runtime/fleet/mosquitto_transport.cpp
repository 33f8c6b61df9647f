// SPDX-License-Identifier: MIT
#include "runtime/fleet/mosquitto_transport.h"

#include <mosquitto.h>

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace velkaro::runtime::fleet {

namespace {

// Carries fleet messages between the owner's thread and a broker, with libmosquitto doing the
// network work on a thread of its own. Callbacks there copy what they need and queue a closure
// through post(); deliverPosted() runs the closures in order on the owner's thread, where the
// handlers in events_ are called and sessionUp_ changes. Only what stop() waits for goes round
// that queue, through fields under mutex_, because stop() blocks the thread that would empty it.
// start() comes first: it stores the handlers and the last will before connecting.
std::once_flag libraryReady;

// `user` is the `this` handed to mosquitto_new, so the cast holds for every callback set on that
// client.
MosquittoTransport& self(void* user) {
    return *static_cast<MosquittoTransport*>(user);
}

// Takes the return code of the broker's CONNACK. MQTT 3.1.1 defines refusals 1 to 5; another code,
// 7 say, is shown as the number itself.
std::string refusal(int code) {
    switch (code) {
        case 1:
            return "The broker refused the login: it does not speak MQTT 3.1.1";
        case 2:
            return "The broker refused the login: it does not accept this panel's identity";
        case 3:
            return "The broker refused the login: it is not available";
        case 4:
            return "The broker refused the login: bad user name or password";
        case 5:
            return "The broker refused the login: wrong user name or password, or this panel is "
                   "not authorised";
        default:
            return "The broker refused the login (" + std::to_string(code) + ")";
    }
}

// The pointer is borrowed from `text` and lasts only as long as that string does.
const char* orNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

MosquittoTransport::MosquittoTransport(const FleetSettings& settings, const std::string& password)
    : settings_(settings), receiver_(std::make_unique<QObject>()) {
    retry_ = new QTimer(receiver_.get());
    retry_->setSingleShot(true);
    QObject::connect(retry_, &QTimer::timeout, [this] { connect(); });
    std::call_once(libraryReady, [] { mosquitto_lib_init(); });
    // The session is a clean one, so the broker forgets subscriptions when it ends and they must
    // be made again after each `connected`.
    client_ = mosquitto_new(("velkaro-" + settings.panel).c_str(), true, this);
    if (client_ == nullptr) throw std::runtime_error("libmosquitto can not make a client");
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_reconnect_delay_set(client_, 1, 60, true);
    if (!settings.user.empty() || !password.empty())
        mosquitto_username_pw_set(client_, orNull(settings.user), orNull(password));
    if (settings.tls()) {
        const int rc =
            mosquitto_tls_set(client_, settings.caFile.c_str(), nullptr, orNull(settings.certFile),
                              orNull(settings.keyFile), nullptr);
        // The destructor does not run for an object whose constructor throws, so the client is
        // freed here.
        if (rc != MOSQ_ERR_SUCCESS) {
            mosquitto_destroy(client_);
            throw std::runtime_error(std::string("the TLS files can not be used: ") +
                                     mosquitto_strerror(rc));
        }
    }
    mosquitto_connect_callback_set(client_, [](mosquitto*, void* user, int rc) {
        self(user).post([&t = self(user), rc] {
            if (rc == 0) {
                // Set before the handler runs, so that `connected` can publish at once.
                t.sessionUp_ = true;
                if (t.events_.connected) t.events_.connected();
            } else if (t.events_.lost) {
                t.events_.lost(refusal(rc));
            }
        });
    });
    mosquitto_disconnect_callback_set(client_, [](mosquitto*, void* user, int rc) {
        {
            // Set on the network thread rather than posted: stop() blocks the owner's thread while
            // it waits for this.
            std::lock_guard lock(self(user).mutex_);
            self(user).socketClosed_ = true;
        }
        self(user).stopping_.notify_all();
        self(user).post([&t = self(user), rc] {
            const bool wasUp = t.sessionUp_;
            t.sessionUp_ = false;
            // A code of 0 is a disconnect this side asked for. Without a session there is nothing
            // to lose: a refused login has been reported by the connect callback already.
            if (rc != 0 && wasUp && t.events_.lost)
                t.events_.lost("The connection to the broker was lost");
        });
    });
    // A TLS connection that fails (the broker's certificate not from the CA, say) ends
    // libmosquitto's network thread without a word but its log's ("OpenSSL Error[0]:
    // error:0A000086:SSL routines::certificate verify failed"), so the log tells us.
    mosquitto_log_callback_set(client_, [](mosquitto*, void* user, int level, const char* text) {
        const std::string line = text;
        if (level != MOSQ_LOG_ERR || !line.starts_with("OpenSSL Error")) return;
        // Set here and not in the posted closure, so that connect() sees it as soon as a failed
        // mosquitto_connect_async returns.
        self(user).tlsFailing_ = true;
        // Keeps what follows the last colon, "certificate verify failed" in the example above. In
        // a line without a colon find_last_of gives npos, npos + 1 is 0, and the whole line is
        // kept.
        self(user).post([&t = self(user), reason = line.substr(line.find_last_of(':') + 1)] {
            t.tlsFailed(reason);
        });
    });
    mosquitto_publish_callback_set(client_, [](mosquitto*, void* user, int mid) {
        {
            std::lock_guard lock(self(user).mutex_);
            // Noted only during stop(), which looks for the goodbye's id here; otherwise the list
            // would grow with each publish.
            if (self(user).stoppingNow_) self(user).ackedIds_.push_back(mid);
        }
        self(user).stopping_.notify_all();
        self(user).post([&t = self(user), mid] {
            if (t.events_.delivered) t.events_.delivered(mid);
        });
    });
    mosquitto_message_callback_set(client_, [](mosquitto*, void* user, const mosquitto_message* m) {
        // libmosquitto frees the message after the callback returns, so topic and payload are
        // copied before they are queued.
        std::string topic(m->topic);
        std::string payload(static_cast<const char*>(m->payload),
                            static_cast<std::size_t>(m->payloadlen));
        self(user).post([&t = self(user), topic = std::move(topic), payload = std::move(payload)] {
            if (t.events_.message) t.events_.message(topic, payload);
        });
    });
}

MosquittoTransport::~MosquittoTransport() {
    if (running_) {
        mosquitto_disconnect(client_);
        // Joins the network thread before the client is destroyed, since its callbacks use both
        // the client and this object.
        mosquitto_loop_stop(client_, false);
    }
    mosquitto_destroy(client_);
}

void MosquittoTransport::start(const std::string& willTopic, const std::string& willPayload,
                               TransportEvents events) {
    events_ = std::move(events);
    // The will travels in the CONNECT packet, so it has to be set before connect().
    mosquitto_will_set(client_, willTopic.c_str(), static_cast<int>(willPayload.size()),
                       willPayload.data(), 1, true);
    connect();
}

std::string MosquittoTransport::address() const {
    return settings_.host + ":" + std::to_string(settings_.brokerPort());
}

void MosquittoTransport::connect() {
    // Cleared before the attempt, so that the test below sees only a failure of this one.
    tlsFailing_ = false;
    const int rc = mosquitto_connect_async(client_, settings_.host.c_str(), settings_.brokerPort(),
                                           settings_.keepAliveSeconds);
    if (rc == MOSQ_ERR_SUCCESS) {
        mosquitto_loop_start(client_);
        running_ = true;
        return;
    }
    // A handshake that failed at once was logged: its own report and retry follow.
    if (tlsFailing_) return;
    // libmosquitto's network thread does not try again after a first attempt that failed
    // at once, so the next one is ours.
    if (events_.lost) events_.lost("The broker " + address() + " can not be reached");
    retryLater();
}

void MosquittoTransport::retryLater() {
    // The waits are 1, 2, 4, 8, 16 and 32 s, then 60 s, as 64 is cut to the limit.
    retry_->start(retryDelaySeconds_ * 1000);
    retryDelaySeconds_ = std::min(retryDelaySeconds_ * 2, 60);
}

void MosquittoTransport::tlsFailed(const std::string& reason) {
    // The network thread has ended, or ends now; the next attempt is ours.
    mosquitto_disconnect(client_);
    // Without force this waits for the thread to end by itself, which needs the disconnect before
    // it.
    mosquitto_loop_stop(client_, false);
    running_ = false;
    sessionUp_ = false;
    if (events_.lost)
        events_.lost("The TLS connection to the broker " + address() + " failed: " + reason);
    retryLater();
}

int MosquittoTransport::publish(const std::string& topic, const std::string& payload,
                                bool retained) {
    // -1 tells the caller that nothing was sent. Any other result is the id that `delivered` names
    // once the broker acknowledges the message.
    if (!sessionUp_) return -1;
    int id = -1;
    const int rc = mosquitto_publish(client_, &id, topic.c_str(), static_cast<int>(payload.size()),
                                     payload.data(), 1, retained);
    return rc == MOSQ_ERR_SUCCESS ? id : -1;
}

void MosquittoTransport::subscribe(const std::string& filter) {
    mosquitto_subscribe(client_, nullptr, filter.c_str(), 1);
}

void MosquittoTransport::unsubscribe(const std::string& filter) {
    mosquitto_unsubscribe(client_, nullptr, filter.c_str());
}

void MosquittoTransport::stop(const std::string& goodbyeTopic, const std::string& goodbyePayload) {
    // Otherwise a pending retry could open a new connection after the stop.
    retry_->stop();
    if (!running_) return;
    if (sessionUp_) {
        // The goodbye is acknowledged before the DISCONNECT goes, and the socket closes only
        // after it: a broker that finds the connection gone first publishes the last will
        // instead. Each wait is bounded, for a broker that does not answer.
        std::unique_lock lock(mutex_);
        stoppingNow_ = true;
        ackedIds_.clear();
        socketClosed_ = false;
        // Released around the calls into libmosquitto, because its callbacks take mutex_ as well.
        // An acknowledgement that arrives before the wait begins is not missed: it is in
        // ackedIds_, which wait_for checks first.
        lock.unlock();
        int id = -1;
        const int rc = mosquitto_publish(client_, &id, goodbyeTopic.c_str(),
                                         static_cast<int>(goodbyePayload.size()),
                                         goodbyePayload.data(), 1, true);
        lock.lock();
        if (rc == MOSQ_ERR_SUCCESS)
            stopping_.wait_for(lock, std::chrono::seconds(2),
                               [&] { return std::ranges::find(ackedIds_, id) != ackedIds_.end(); });
        lock.unlock();
        mosquitto_disconnect(client_);
        lock.lock();
        stopping_.wait_for(lock, std::chrono::seconds(2), [&] { return socketClosed_; });
    } else {
        mosquitto_disconnect(client_);
    }
    mosquitto_loop_stop(client_, false);
    running_ = false;
    sessionUp_ = false;
    std::lock_guard lock(mutex_);
    // Events still queued must not reach the owner after the stop; calls to deliverPosted()
    // already scheduled find the queue empty.
    posted_.clear();
}

void MosquittoTransport::post(std::function<void()> event) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(event));
    }
    // Each event schedules a call, but the first call may drain several events and leave the later
    // ones nothing to do.
    QMetaObject::invokeMethod(
        receiver_.get(), [this] { deliverPosted(); }, Qt::QueuedConnection);
}

void MosquittoTransport::deliverPosted() {
    for (;;) {
        std::function<void()> event;
        {
            std::lock_guard lock(mutex_);
            // running_ is tested before each event, so a handler that calls stop() also ends this
            // loop.
            if (posted_.empty() || !running_) return;
            event = std::move(posted_.front());
            posted_.pop_front();
        }
        // Runs without the lock, as the handler may call stop(), which takes mutex_ itself.
        event();
    }
}

}  // namespace velkaro::runtime::fleet
