// SPDX-License-Identifier: MIT
#pragma once
// Modbus RTU over a serial line, through Qt SerialBus's RTU client, which frames each
// request with its unit and CRC and drops a frame of another unit or function or with a
// wrong CRC. The line carries one request at a time: the client is handed the next only
// once it finished the last, so that a request abandoned before it was handed on is never
// sent. A write goes before the reads that wait.

#include <QModbusReply>
#include <QModbusRtuSerialClient>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <optional>

#include "runtime/modbus/modbus_settings.h"
#include "runtime/modbus/transport.h"

namespace velkaro::runtime::machine {

class RtuTransport : public Transport {
  public:
    RtuTransport(const SerialLine& line, int unit, int timeoutMs);

    void setEvents(Events events) override { events_ = std::move(events); }
    void open() override;
    void close() override;
    std::uint64_t send(std::vector<std::uint8_t> pdu, Answered answered) override;
    Abandoned abandon(std::uint64_t request) override;

  private:
    struct Queued {
        std::uint64_t request;
        std::vector<std::uint8_t> pdu;
        Answered answered;  // empty once abandoned
    };

    // Hands the client the next request when it has none.
    void next();
    void finished(QModbusReply& reply);
    // Tells `event` from the event loop, unless the connection changed meanwhile.
    void later(std::function<void()> event);
    void forget();

    const SerialLine line_;
    const int unit_;
    const int timeoutMs_;
    QModbusRtuSerialClient client_;
    Events events_;
    std::deque<Queued> queue_;
    std::optional<Queued> current_;  // handed to the client, not finished
    QPointer<QModbusReply> reply_;   // of current_
    // An abandoned request the client does not finish within another timeout: the line
    // hangs and is opened again.
    QTimer hang_;
    std::uint64_t lastRequest_ = 0;
    std::uint64_t generation_ = 0;
    bool open_ = false;
};

}  // namespace velkaro::runtime::machine
