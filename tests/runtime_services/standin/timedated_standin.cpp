// SPDX-License-Identifier: MIT
// A stand-in for systemd-timedated on the bus that DBUS_SYSTEM_BUS_ADDRESS names: it answers
// SetTime as timedated does (refused with AutomaticTimeSyncEnabled while its NTP is on) and
// prints each call it accepts on standard output, so that a test sees the call made
// without any clock being set. With --ntp late it accepts each call only after 30 s, as a
// hanging timedated would.
//
//     timedated-standin --ntp on|off|late

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kService = "org.freedesktop.timedate1";
constexpr const char* kPath = "/org/freedesktop/timedate1";

class Timedate1 : public QDBusVirtualObject {
  public:
    Timedate1(bool ntp, bool late) : ntp_(ntp), late_(late) {}

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        if (message.member() == "SetTime" && message.signature() == "xbb" && late_) {
            QTimer::singleShot(30000, [this, message, bus] {
                late_ = false;
                handleMessage(message, bus);
            });
            return true;
        }
        if (message.member() == "SetTime" && message.signature() == "xbb") {
            if (ntp_) {
                bus.send(
                    message.createErrorReply("org.freedesktop.timedate1.AutomaticTimeSyncEnabled",
                                             "Automatic time synchronization is enabled"));
                return true;
            }
            const QList<QVariant> args = message.arguments();
            std::printf("SetTime %lld relative=%d interactive=%d allow-interaction=%d\n",
                        args[0].toLongLong(), args[1].toBool(), args[2].toBool(),
                        message.isInteractiveAuthorizationAllowed());
            std::fflush(stdout);
            bus.send(message.createReply());
            return true;
        }
        if (message.member() == "Get" && message.arguments().value(1).toString() == "NTP") {
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(ntp_))));
            return true;
        }
        return false;
    }

    QString introspect(const QString&) const override {
        return "<interface name=\"org.freedesktop.timedate1\">"
               "<property name=\"NTP\" type=\"b\" access=\"read\"/>"
               "<method name=\"SetTime\"><arg name=\"usec_utc\" type=\"x\" direction=\"in\"/>"
               "<arg name=\"relative\" type=\"b\" direction=\"in\"/>"
               "<arg name=\"interactive\" type=\"b\" direction=\"in\"/></method>"
               "</interface>";
    }

  private:
    bool ntp_;
    bool late_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3 || std::strcmp(argv[1], "--ntp") != 0) {
        std::fprintf(stderr, "usage: timedated-standin --ntp on|off|late\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::systemBus();
    Timedate1 timedate1(std::strcmp(argv[2], "on") == 0, std::strcmp(argv[2], "late") == 0);
    if (!bus.isConnected() || !bus.registerVirtualObject(kPath, &timedate1) ||
        !bus.registerService(kService)) {
        std::fprintf(stderr, "timedated-standin: cannot serve on the bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
