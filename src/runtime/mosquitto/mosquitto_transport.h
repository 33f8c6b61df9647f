// SPDX-License-Identifier: MIT
#pragma once
// The fleet's transport over MQTT 5 with libmosquitto, on a network thread of its own that
// waits on the socket with poll() (libmosquitto's own loop takes no descriptor above 1023),
// makes every attempt and notices every failure from what libmosquitto returns: a broker
// that cannot be reached, a TLS handshake that fails, a connection dropped or left
// unanswered before the login is answered (10 s), a refused login, a lost session. After
// each, the next attempt waits twice as long as the one before, from 1 s up to 60 s, until
// a session lasts a minute.
//
// TLS when the settings name a CA, a user name and password. The session asks the broker
// to hand it up to 65535 messages at once (MQTT 5's receive maximum), so that the retained
// messages of a whole line reach it without waiting in the broker's queue for the client,
// and never a packet larger than kMaxPacketBytes (its maximum packet size). A publication
// the broker refuses (its ACL, its size limit) is told by id.

#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "runtime/fleet/fleet_settings.h"
#include "runtime/fleet/transport.h"

class QObject;

namespace velkaro::runtime::fleet {

class MosquittoTransport : public Transport {
  public:
    // The largest packet the broker may send: a payload of kMaxPayload and its topic, with
    // room to spare; larger ones it keeps from this panel.
    static constexpr int kMaxPacketBytes = 16384;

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
    struct Link;  // what the network thread shares with the owner's thread
    friend struct Link;

    // Handles what the network thread posted (the owner's thread).
    void deliver();
    // The broker's answer `code` to the publication or subscription `id`.
    void answered(int id, int code, bool subscription);
    // Ends the network thread, waiting a little for it; one still blocked in a connection
    // attempt is left to end by itself.
    void endThread();

    std::shared_ptr<Link> link_;
    std::unique_ptr<QObject> receiver_;  // lives on the owner's thread
    std::thread thread_;
    TransportEvents events_;
    // What each publication or subscription not yet answered is, for a refusal's words.
    std::unordered_map<int, std::string> outstanding_;
    bool sessionUp_ = false;
};

}  // namespace velkaro::runtime::fleet
