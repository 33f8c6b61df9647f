// SPDX-License-Identifier: MIT
#pragma once
// The fleet's transport over MQTT 3.1.1 with libmosquitto: its own network thread, TLS when
// the settings name a CA, a user name and password, and a new attempt after a failed one
// 1 s later, then doubling up to 60 s (libmosquitto's own for a session that dropped, a
// timer of the owner's thread for a first connection or a TLS connection that failed).

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/fleet/fleet_settings.h"
#include "runtime/fleet/transport.h"

class QObject;
class QTimer;
struct mosquitto;

namespace velkaro::runtime::fleet {

class MosquittoTransport : public Transport {
  public:
    // `password` is used for the login only and kept nowhere else. Throws
    // std::runtime_error when libmosquitto cannot make a client or take the TLS files.
    MosquittoTransport(const FleetSettings& settings, const std::string& password);
    ~MosquittoTransport() override;

    void start(const std::string& willTopic, const std::string& willPayload,
               TransportEvents events) override;
    int publish(const std::string& topic, const std::string& payload, bool retained) override;
    void subscribe(const std::string& filter) override;
    void unsubscribe(const std::string& filter) override;
    void stop(const std::string& goodbyeTopic, const std::string& goodbyePayload) override;

  private:
    // Runs `event` on the owner's thread (called from the network thread).
    void post(std::function<void()> event);
    void deliverPosted();
    // Starts a connection and the network thread, or schedules the next attempt.
    void connect();
    // Schedules the next first attempt, each waiting twice as long as the one before.
    void retryLater();
    // Ends the attempt whose TLS connection failed, says why, and tries again later.
    void tlsFailed(const std::string& reason);
    std::string address() const;  // "host:port"

    FleetSettings settings_;
    mosquitto* client_ = nullptr;
    TransportEvents events_;
    std::unique_ptr<QObject> receiver_;  // lives on the owner's thread
    QTimer* retry_ = nullptr;            // a child of receiver_
    std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    // Stopping waits for the network thread: the goodbye acknowledged, the socket closed.
    std::condition_variable stopping_;
    bool stoppingNow_ = false;   // under mutex_: acknowledgements are noted in ackedIds_
    std::vector<int> ackedIds_;  // under mutex_
    bool socketClosed_ = false;  // under mutex_
    bool running_ = false;       // the network thread runs
    int retryDelaySeconds_ = 1;  // before the next first attempt
    bool sessionUp_ = false;     // owner's thread only
    // A TLS failure was logged since the last attempt began; its report is on its way.
    std::atomic<bool> tlsFailing_ = false;
};

}  // namespace velkaro::runtime::fleet
