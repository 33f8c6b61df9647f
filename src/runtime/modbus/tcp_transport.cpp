// SPDX-License-Identifier: MIT
#include "runtime/modbus/tcp_transport.h"

#include <QMetaObject>
#include <algorithm>

#include "runtime/machine/machine.h"

namespace velkaro::runtime::machine {

// Carries Modbus requests over one TCP connection, where several can be under way at once. send()
// writes a frame under its own transaction id and keeps the handler in outstanding_; received()
// cuts the incoming bytes into frames, and take() finds the handler by the id. abandon() moves an
// id to late_, so that its answer is ignored if it still comes. However a connection ends,
// forget() raises generation_ and empties this state without calling the handlers.
TcpTransport::TcpTransport(std::string host, int port, int unit)
    : host_(std::move(host)), port_(port), unit_(static_cast<std::uint8_t>(unit)) {
    QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] {
        // Small frames go out at once and are not held back to be joined with later ones.
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        events_.opened();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { received(); });
    // Qt tells the end before or after the error that caused it: the end is told once the
    // event loop runs again, when the error is known.
    QObject::connect(&socket_, &QAbstractSocket::stateChanged, &socket_,
                     [this](QAbstractSocket::SocketState state) {
                         // quiet_ is set while close() aborts the socket, so a close from this
                         // side is not told as an end. A failed connect also arrives here.
                         if (state != QAbstractSocket::UnconnectedState || quiet_) return;
                         QMetaObject::invokeMethod(
                             &socket_,
                             [this, generation = generation_] {
                                 if (generation == generation_) ended();
                             },
                             Qt::QueuedConnection);
                     });
}

void TcpTransport::open() {
    close();
    socket_.connectToHost(QString::fromStdString(host_), static_cast<quint16>(port_));
}

void TcpTransport::close() {
    quiet_ = true;
    socket_.abort();
    quiet_ = false;
    forget();
}

void TcpTransport::forget() {
    ++generation_;
    reader_ = MbapReader();
    outstanding_.clear();
    late_.clear();
}

std::uint64_t TcpTransport::send(std::vector<std::uint8_t> pdu, Answered answered) {
    // Transaction ids have 16 bits and come round again, so one that still awaits its answer is
    // skipped.
    do {
        ++lastTransaction_;
    } while (outstanding_.contains(lastTransaction_));
    const std::vector<std::uint8_t> frame = mbapFrame(lastTransaction_, unit_, pdu);
    socket_.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    outstanding_[lastTransaction_] = Outstanding{++lastRequest_, std::move(answered)};
    return lastRequest_;
}

TcpTransport::Abandoned TcpTransport::abandon(std::uint64_t request) {
    const auto at = std::ranges::find_if(
        outstanding_, [&](const auto& entry) { return entry.second.request == request; });
    if (at == outstanding_.end()) return {};
    late_.push_back(at->first);
    // Only the latest kRememberedLate ids are remembered; take() treats an older one as unknown.
    if (late_.size() > kRememberedLate) late_.pop_front();
    outstanding_.erase(at);
    if (reader_.pending() == 0) return {};
    // An answer begun a whole timeout ago will not end: the stream can not be trusted.
    std::string seen = "an answer cut short after " + std::to_string(reader_.pending());
    if (reader_.expected() > 0) seen += " of " + std::to_string(reader_.expected());
    seen += " bytes";
    // The text is complete before this call, since forget() replaces the reader whose counts it
    // quotes.
    close();
    return {seen, true};
}

void TcpTransport::received() {
    const QByteArray bytes = socket_.readAll();
    reader_.append(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size())));
    const std::uint64_t generation = generation_;
    // One readyRead can bring several answers or part of one, so frames are taken until the reader
    // has no whole one left.
    for (;;) {
        std::optional<MbapFrame> frame;
        try {
            frame = reader_.next();
        } catch (const MbapFramingError& malformed) {
            // After a malformed frame the start of the next is unknown, so the whole connection is
            // given up, not one request.
            fail(malformed.what());
            return;
        }
        if (!frame) return;
        take(*frame);
        if (generation != generation_) return;  // an answer's handler closed the connection
    }
}

void TcpTransport::take(const MbapFrame& frame) {
    auto at = outstanding_.find(frame.transaction);
    if (at == outstanding_.end()) {
        if (std::ranges::find(late_, frame.transaction) != late_.end()) return;  // too late
        if (outstanding_.empty()) return;
        // An id no request has: it fails the oldest request, whose answer it must be.
        at = std::ranges::min_element(outstanding_, {},
                                      [](const auto& entry) { return entry.second.request; });
        Answered answered = std::move(at->second.answered);
        const std::uint16_t asked = at->first;
        outstanding_.erase(at);
        answered(wrongAnswer("transaction " + std::to_string(frame.transaction) +
                             " to a request of transaction " + std::to_string(asked)),
                 {});
        return;
    }
    // The handler is moved out and its entry erased before the call, because the handler may send
    // or close and so change the map.
    Answered answered = std::move(at->second.answered);
    outstanding_.erase(at);
    // The id matched, so the request ends here with a fault and need not wait for its timeout.
    if (frame.unit != unit_) {
        answered(wrongAnswer("unit " + std::to_string(frame.unit) + " to a request to unit " +
                             std::to_string(unit_)),
                 {});
        return;
    }
    answered(std::nullopt, frame.pdu);
}

void TcpTransport::fail(const std::string& reason) {
    // Closing comes first, so that a handler which opens again from closed() keeps its new
    // connection.
    close();
    events_.closed(reason);
}

void TcpTransport::ended() {
    const QAbstractSocket::SocketError error = socket_.error();
    forget();
    // UnknownSocketError is also what Qt holds when no error was set, so it is told as a plain
    // close by the other side.
    events_.closed(error == QAbstractSocket::RemoteHostClosedError ||
                           error == QAbstractSocket::UnknownSocketError
                       ? "the machine closed the connection"
                       : socket_.errorString().toStdString());
}

}  // namespace velkaro::runtime::machine
