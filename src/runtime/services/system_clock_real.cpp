/*
 * Reads the machine's clock and sets it in one of two ways. The direct system call is tried first,
 * and only when the process lacks the permission does the request go to systemd-timedated over the
 * system bus. A refusal on either way ends in the same kind of Failure, carrying the reason.
 */
#include "runtime/services/system_clock_real.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusInterface>
#include <QDBusMessage>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/failure.h"
#include "runtime/services/local_time.h"

namespace velkaro::runtime {

namespace {

Failure refused(const std::string& reason) {
    return Failure(70, "The system clock can not be set: " + reason);
}

// systemd-timedated's SetTime: microseconds since the epoch, absolute, without asking the
// operator for a password (polkit's rules decide alone).
void setThroughTimedated(std::int64_t seconds) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) throw refused(bus.lastError().message().toStdString());
    QDBusInterface timedated("org.freedesktop.timedate1", "/org/freedesktop/timedate1",
                             "org.freedesktop.timedate1", bus);
    const QDBusMessage reply =
        timedated.call("SetTime", static_cast<qlonglong>(seconds) * 1000000, false, false);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw refused(reply.errorMessage().toStdString());
    }
}

}  // namespace

host::DateTime RealSystemClock::now() {
    return localMoment(std::time(nullptr));
}

void RealSystemClock::set(const host::DateTime& moment) {
    const std::int64_t seconds = secondsSinceEpoch(moment);
    const timespec time{static_cast<std::time_t>(seconds), 0};
    if (clock_settime(CLOCK_REALTIME, &time) == 0) return;
    // Errors other than a missing permission are reported at once, since another route is only
    // meant for that case.
    if (errno != EPERM) throw refused(std::strerror(errno));
    setThroughTimedated(seconds);
}

}  // namespace velkaro::runtime
