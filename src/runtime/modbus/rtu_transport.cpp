// SPDX-License-Identifier: MIT
#include "runtime/modbus/rtu_transport.h"

#include <QDataStream>
#include <QModbusRequest>
#include <QSerialPort>
#include <QVariant>
#include <algorithm>

#include "runtime/machine/machine.h"

namespace velkaro::runtime::machine {

namespace {

// Sends Modbus requests over a serial line one at a time and gives the outcome to the handler
// passed with each. send() queues a request, next() hands the front one to the Qt client, and
// finished() calls its handler and then next() again. abandon() removes a waiting request, or
// takes the handler from the running one, which holds the line until it finishes. Handlers may
// call back into this object, so the running request is cleared before they are called.
QSerialPort::Parity parityOf(Parity parity) {
    switch (parity) {
        case Parity::None:
            return QSerialPort::NoParity;
        case Parity::Even:
            return QSerialPort::EvenParity;
        case Parity::Odd:
            return QSerialPort::OddParity;
    }
    return QSerialPort::EvenParity;
}

// The answer's PDU as it came, its function code first; empty for none. (Qt's accessors of
// the function code load it as an enum outside its range when it has the exception bit,
// which is undefined; its stream operator writes the byte as it came.)
std::vector<std::uint8_t> bytesOf(const QModbusResponse& response) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << static_cast<const QModbusPdu&>(response);
    // Code 0 is no Modbus function; Qt uses it for a PDU that was not filled.
    if (bytes.isEmpty() || bytes.at(0) == 0) return {};
    return {bytes.begin(), bytes.end()};
}

// What the client dropped while it waited for the answer to `reply`.
std::string droppedFrames(const QModbusReply& reply) {
    std::string seen;
    for (QModbusDevice::IntermediateError error : reply.intermediateErrors()) {
        const char* what = error == QModbusDevice::ResponseCrcError
                               ? "an answer with a wrong CRC"
                               : "an answer of another unit or function";
        if (seen.find(what) == std::string::npos)
            seen += (seen.empty() ? "" : ", ") + std::string(what);
    }
    return seen;
}

}  // namespace

RtuTransport::RtuTransport(const SerialLine& line, int unit, int timeoutMs)
    : line_(line), unit_(unit), timeoutMs_(timeoutMs) {
    client_.setConnectionParameter(QModbusDevice::SerialPortNameParameter,
                                   QString::fromStdString(line.device));
    client_.setConnectionParameter(QModbusDevice::SerialBaudRateParameter, line.baud);
    client_.setConnectionParameter(QModbusDevice::SerialParityParameter, parityOf(line.parity));
    client_.setConnectionParameter(QModbusDevice::SerialDataBitsParameter, QSerialPort::Data8);
    client_.setConnectionParameter(
        QModbusDevice::SerialStopBitsParameter,
        line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    // The client's own timer ends a request as our deadline does, a little after it (it
    // starts once the request is written), so that the line is free for the next one.
    client_.setTimeout(timeoutMs);
    // With retries Qt would send a request again by itself after a timeout, a write included.
    client_.setNumberOfRetries(0);
    QObject::connect(&client_, &QModbusDevice::errorOccurred, &client_,
                     [this](QModbusDevice::Error error) {
                         // open() reports a failed connect itself while open_ is still false, so
                         // this handler tells only the loss of an open line.
                         if (error != QModbusDevice::ConnectionError || !open_) return;
                         const std::string reason = client_.errorString().toStdString();
                         // later() must follow close(): closing raises generation_, which would
                         // cancel an event posted before it.
                         close();
                         later([this, reason] { events_.closed(reason); });
                     });
    hang_.setSingleShot(true);
    // Only abandon() starts this timer, and finished() and forget() stop it. The end is told after
    // close(), so that a handler which opens the line again is not undone.
    QObject::connect(&hang_, &QTimer::timeout, &client_, [this] {
        close();
        events_.closed("the serial line hangs: a request did not end within " +
                       std::to_string(2 * timeoutMs_) + " ms");
    });
}

// The generation is copied when the event is posted and compared when it runs, so an open() or
// close() in between drops the event.
void RtuTransport::later(std::function<void()> event) {
    QMetaObject::invokeMethod(
        &client_,
        [this, generation = generation_, event = std::move(event)] {
            if (generation == generation_) event();
        },
        Qt::QueuedConnection);
}

void RtuTransport::open() {
    close();
    if (!client_.connectDevice()) {
        const std::string reason = client_.errorString().toStdString();
        // Failure here and success below reach the events only after open() has returned to its
        // caller.
        later([this, reason] { events_.closed(reason); });
        return;
    }
    open_ = true;
    later([this] { events_.opened(); });
}

void RtuTransport::close() {
    forget();
    // Cleared before disconnecting, so that an error raised by the disconnect is not told as a
    // lost line.
    open_ = false;
    client_.disconnectDevice();
}

// Drops the waiting and the running requests without calling their handlers.
void RtuTransport::forget() {
    ++generation_;
    hang_.stop();
    queue_.clear();
    current_.reset();
    if (reply_) {
        // The reply lives on until the event loop deletes it; without the disconnect it could
        // still call finished() for a request already forgotten.
        QObject::disconnect(reply_, nullptr, &client_, nullptr);
        reply_->deleteLater();
    }
    reply_.clear();
}

std::uint64_t RtuTransport::send(std::vector<std::uint8_t> pdu, Answered answered) {
    // A write goes before the reads waiting on the line, after the writes before it.
    const auto isRead = [](const std::vector<std::uint8_t>& p) { return p[0] >= 1 && p[0] <= 4; };
    // With W1 R1 R2 waiting, a new write W2 gives W1 W2 R1 R2. If no read waits, find_if yields
    // the end of the queue.
    const auto at =
        isRead(pdu) ? queue_.end()
                    : std::ranges::find_if(queue_, [&](const Queued& q) { return isRead(q.pdu); });
    queue_.insert(at, Queued{++lastRequest_, std::move(pdu), std::move(answered)});
    next();
    return lastRequest_;
}

void RtuTransport::next() {
    // With a request running or none waiting this does nothing, so send() and finished() can both
    // call it freely, also when a handler has already sent another request.
    if (!open_ || current_ || queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    const std::vector<std::uint8_t>& pdu = current_->pdu;
    const QModbusRequest request(static_cast<QModbusPdu::FunctionCode>(pdu[0]),
                                 QByteArray(reinterpret_cast<const char*>(pdu.data()) + 1,
                                            static_cast<qsizetype>(pdu.size() - 1)));
    reply_ = client_.sendRawRequest(request, unit_);
    // No reply means the client did not take the request. It fails at once, and the following one
    // is tried.
    if (!reply_) {
        const Answered answered = std::move(current_->answered);
        current_.reset();
        if (answered) answered(Fault{kNotReachable, client_.errorString().toStdString()}, {});
        next();
        return;
    }
    QObject::connect(reply_, &QModbusReply::finished, &client_,
                     [this, reply = reply_.data()] { finished(*reply); });
}

void RtuTransport::finished(QModbusReply& reply) {
    reply.deleteLater();
    // Cleared before the handler runs, so that its close() does not find this reply and its send()
    // can start the next request. The object itself is deleted only from the event loop and can
    // still be read below.
    reply_.clear();
    hang_.stop();
    // An abandoned request has no handler: its answer is dropped and the line becomes free.
    const Answered answered = current_ ? std::move(current_->answered) : Answered();
    current_.reset();
    if (answered) {
        switch (reply.error()) {
            case QModbusDevice::NoError:
            // Qt reports a Modbus exception as ProtocolError, yet it is an answer, so its bytes
            // are passed on.
            case QModbusDevice::ProtocolError:
            case QModbusDevice::InvalidResponseError:
                // Qt 6.4 takes a mask write's echo for invalid: the link's checks judge
                // whatever came.
                if (const std::vector<std::uint8_t> pdu = bytesOf(reply.rawResult());
                    !pdu.empty()) {
                    answered(std::nullopt, pdu);
                    break;
                }
                answered(
                    Fault{kNoAnswer, "no valid answer (" + reply.errorString().toStdString() + ")"},
                    {});
                break;
            case QModbusDevice::TimeoutError:
                answered(Fault{kNoAnswer, "no answer within " + std::to_string(timeoutMs_) + " ms"},
                         {});
                break;
            default:
                answered(
                    Fault{kNoAnswer, "no valid answer (" + reply.errorString().toStdString() + ")"},
                    {});
        }
    }
    next();
}

RtuTransport::Abandoned RtuTransport::abandon(std::uint64_t request) {
    const auto queued =
        std::ranges::find_if(queue_, [&](const Queued& q) { return q.request == request; });
    if (queued != queue_.end()) {
        queue_.erase(queued);  // never sent
        return {};
    }
    if (!current_ || current_->request != request) return {};
    // The request was already handed on and cannot be recalled, so it stays current and keeps the
    // next one waiting. The timer bounds that wait: a timeout of 500 ms allows 1000 ms more.
    current_->answered = {};
    hang_.start(2 * timeoutMs_);
    return {reply_ ? droppedFrames(*reply_) : std::string(), false};
}

}  // namespace velkaro::runtime::machine
