// SPDX-License-Identifier: MIT
#pragma once
// The fleet's link to its broker, reduced to what the fleet client needs: a session that
// comes and goes, retained QoS 1 publications taken or refused by id, subscriptions, and a
// last will. Every event is delivered on the thread that made the transport, from its
// event loop, so that the client never runs beside the page.

#include <functional>
#include <string>

#include "host/interface.h"

namespace velkaro::runtime::fleet {

struct TransportEvents {
    // A session began; subscriptions are made again on each.
    std::function<void()> connected;
    // The attempt or the session ended: the broker could not be reached, refused the login,
    // dropped the connection or did not answer; `reason` in plain words. The transport tries
    // again by itself, each attempt waiting twice as long as the one before (1 s to 60 s).
    std::function<void(const std::string& reason)> lost;
    // The session has lasted a minute: the link is sound again, and the next attempt after a
    // failure waits 1 s.
    std::function<void()> steady;
    std::function<void(const std::string& topic, const std::string& payload)> message;
    // The broker took the publication with this id.
    std::function<void(int id)> delivered;
    // The broker refused the publication with this id, or a subscription (id -1); `reason`
    // names it and the broker's reason.
    std::function<void(int id, const std::string& reason)> refused;
};

class Transport {
  public:
    VELKARO_INTERFACE(Transport);
    // Sets the last will (a retained QoS 1 publication) and starts connecting.
    virtual void start(const std::string& willTopic, const std::string& willPayload,
                       TransportEvents events) = 0;
    // Publishes at QoS 1; returns the publication's id, or -1 when there is no session.
    virtual int publish(const std::string& topic, const std::string& payload, bool retained) = 0;
    // At QoS 1, for the session; a new session subscribes anew.
    virtual void subscribe(const std::string& filter) = 0;
    virtual void unsubscribe(const std::string& filter) = 0;
    // Publishes `goodbyePayload` on the will's topic, waits briefly for it to leave, and
    // disconnects; no event is delivered afterwards.
    virtual void stop(const std::string& goodbyeTopic, const std::string& goodbyePayload) = 0;
};

}  // namespace velkaro::runtime::fleet
