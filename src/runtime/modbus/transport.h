// SPDX-License-Identifier: MIT
#pragma once
// How the link's requests reach the machine: Modbus TCP (tcp_transport.h) or RTU over a
// serial line (rtu_transport.h). A transport lives in the link's thread; it opens and
// closes the connection and carries PDUs, while the deadline of every request and the
// checks of its answer (pdu.h) are the link's, the same for both. It tells its events from
// the event loop, never from within a call of its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/modbus/pdu.h"

namespace velkaro::runtime::machine {

class Transport {
  public:
    // Told once after each open(): the connection was made; and once when it could not be
    // made or ended, with what happened ("Connection refused", "the machine closed the
    // connection", "a malformed answer: ...").
    struct Events {
        std::function<void()> opened;
        std::function<void(const std::string& reason)> closed;
    };
    // The answer's PDU, or the fault of a frame that answers the request wrongly (another
    // unit, another transaction).
    using Answered =
        std::function<void(std::optional<Fault> fault, const std::vector<std::uint8_t>& pdu)>;

    // What abandon() saw of the request's answer.
    struct Abandoned {
        std::string seen;     // what came instead of the answer; "" nothing
        bool broken = false;  // the connection is closed for it (closed is not told)
    };

    virtual ~Transport() = default;

    // Where the events go; set once, before open().
    virtual void setEvents(Events events) = 0;
    // Makes the connection (a connection still open is closed first).
    virtual void open() = 0;
    // Ends the connection; nothing more is told of it.
    virtual void close() = 0;
    // Sends `pdu` on the open connection, and tells `answered` at most once: never after
    // abandon() or close() or the end of the connection. The handle that abandon() takes.
    virtual std::uint64_t send(std::vector<std::uint8_t> pdu, Answered answered) = 0;
    // The request's deadline passed: its answer no longer counts, and one not sent yet is
    // never sent.
    virtual Abandoned abandon(std::uint64_t request) = 0;
};

}  // namespace velkaro::runtime::machine
