// SPDX-License-Identifier: MIT
#include "runtime/timedated/timedated.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QUuid>
#include <map>
#include <string>

#include "base/failure.h"

namespace velkaro::runtime {

namespace {

constexpr const char* kService = "org.freedesktop.timedate1";
constexpr const char* kPath = "/org/freedesktop/timedate1";
// The page waits for the answer: a timedated that hangs must not hold it for long.
constexpr int kReplyTimeoutSeconds = 5;

Failure refused(const std::string& reason) {
    return Failure(70, "The system clock can not be set: " + reason);
}

// The reason of a refusal in the operator's words, the bus's own text appended.
std::string plainReason(const QDBusMessage& reply) {
    static const std::map<std::string, std::string> kReasons = {
        {"org.freedesktop.timedate1.AutomaticTimeSyncEnabled",
         "automatic time synchronisation (NTP) is on; switch it off to set the clock by hand"},
        {"org.freedesktop.DBus.Error.ServiceUnknown", "systemd-timedated is not available"},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", "systemd-timedated is not available"},
        {"org.freedesktop.DBus.Error.AccessDenied", "not permitted for this user"},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
         "not permitted for this user"},
        {"org.freedesktop.DBus.Error.NoReply",
         "systemd-timedated did not answer within " + std::to_string(kReplyTimeoutSeconds) + " s"},
    };
    const std::string name = reply.errorName().toStdString();
    const std::string detail = reply.errorMessage().toStdString();
    const auto known = kReasons.find(name);
    const std::string reason = known == kReasons.end() ? name : known->second;
    return detail.empty() ? reason : reason + " (" + detail + ")";
}

// A connection of its own for the one call, so that the bus is the one the environment
// names at the moment of the call, and nothing stays open afterwards.
class PrivateSystemBus {
  public:
    PrivateSystemBus()
        : name_(QUuid::createUuid().toString()),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SystemBus, name_)) {}
    ~PrivateSystemBus() { QDBusConnection::disconnectFromBus(name_); }
    QDBusConnection& bus() { return bus_; }

  private:
    QString name_;
    QDBusConnection bus_;
};

}  // namespace

void setClockThroughTimedated(std::int64_t secondsSinceEpoch) {
    PrivateSystemBus connection;
    QDBusConnection& bus = connection.bus();
    if (!bus.isConnected())
        throw refused("the system bus is not reachable (" +
                      bus.lastError().message().toStdString() + ")");
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, "SetTime");
    call << static_cast<qlonglong>(secondsSinceEpoch) * 1000000 << false << true;
    call.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyTimeoutSeconds * 1000);
    if (reply.type() == QDBusMessage::ErrorMessage) throw refused(plainReason(reply));
}

}  // namespace velkaro::runtime
