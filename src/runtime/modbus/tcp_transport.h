// SPDX-License-Identifier: MIT
#pragma once
// Modbus TCP spoken on a socket of our own: each request a frame with a transaction id of
// its own, each answer taken by its id and unit, so that answers out of order find their
// requests and one of another unit fails its request. A header no frame can have ends the
// connection, and so does an answer still incomplete at a request's deadline.

#include <QTcpSocket>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "runtime/modbus/mbap.h"
#include "runtime/modbus/transport.h"

namespace velkaro::runtime::machine {

class TcpTransport : public Transport {
  public:
    TcpTransport(std::string host, int port, int unit);

    void setEvents(Events events) override { events_ = std::move(events); }
    void open() override;
    void close() override;
    std::uint64_t send(std::vector<std::uint8_t> pdu, Answered answered) override;
    Abandoned abandon(std::uint64_t request) override;

  private:
    // Late answers to this many abandoned requests are known as late and dropped.
    static constexpr std::size_t kRememberedLate = 64;

    struct Outstanding {
        std::uint64_t request;
        Answered answered;
    };

    void received();
    void take(const MbapFrame& frame);
    // Ends the connection for `reason` and tells it.
    void fail(const std::string& reason);
    // The connection ended by itself; told from the event loop once Qt has said why.
    void ended();
    void forget();

    const std::string host_;
    const int port_;
    const std::uint8_t unit_;
    QTcpSocket socket_;
    Events events_;
    MbapReader reader_;
    std::map<std::uint16_t, Outstanding> outstanding_;  // by transaction id
    std::deque<std::uint16_t> late_;                    // transactions abandoned
    std::uint16_t lastTransaction_ = 0;
    std::uint64_t lastRequest_ = 0;
    std::uint64_t generation_ = 0;  // of the connection; what an earlier one left is void
    bool quiet_ = false;            // while we close it ourselves
};

}  // namespace velkaro::runtime::machine
