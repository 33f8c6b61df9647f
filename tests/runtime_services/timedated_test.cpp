// SPDX-License-Identifier: MIT
// Setting the clock through systemd-timedated, against a stand-in service on a private bus
// that the tests start: the call made is the real one, and no clock is ever set.

#include "runtime/timedated/timedated.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <cstdlib>
#include <string>

#include "base/failure.h"
#include "helpers.h"
#include "runtime/core/local_time.h"

namespace velkaro::runtime {
namespace {

class TimedatedTest : public ::testing::Test {
  protected:
    // One private bus for the suite, named as the system bus for this process only. Its
    // socket lies in a directory of the suite's own, not in the system's temporary one.
    static void SetUpTestSuite() {
        busDir_ = new velkaro::testing::TempDir;
        bus_ = new QProcess;
        // --nofork keeps the daemon in the very process that bus_ holds, so that kill() ends it.
        // --print-address makes it write the address that is read below.
        bus_->start("dbus-daemon",
                    {"--session", "--print-address", "--nofork",
                     QString::fromStdString("--address=unix:dir=" + busDir_->path().string())});
        // A failed ASSERT leaves only this function, before the address is set; SetUp checks for
        // that.
        ASSERT_TRUE(bus_->waitForStarted()) << "dbus-daemon is not installed";
        ASSERT_TRUE(bus_->waitForReadyRead(10000));
        const QByteArray address = bus_->readLine().trimmed();
        ASSERT_TRUE(address.startsWith("unix:")) << address.toStdString();
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.constData(), 1);
    }

    static void TearDownTestSuite() {
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        bus_->kill();
        bus_->waitForFinished();
        delete bus_;
        bus_ = nullptr;
        // The directory goes last, because the daemon's socket lies in it.
        delete busDir_;
        busDir_ = nullptr;
    }

    void SetUp() override {
        // Without this variable the D-Bus client would take the machine's own system bus, and a
        // test could reach the real clock service.
        ASSERT_NE(std::getenv("DBUS_SYSTEM_BUS_ADDRESS"), nullptr) << "no private bus";
    }

    void TearDown() override {
        if (standin_.state() == QProcess::NotRunning) return;
        standin_.kill();
        standin_.waitForFinished();
    }

    void startStandin(const char* ntp) {
        standin_.start(TIMEDATED_STANDIN, {"--ntp", ntp});
        ASSERT_TRUE(standin_.waitForReadyRead(10000)) << standin_.readAllStandardError().data();
        ASSERT_EQ(standin_.readLine().trimmed(), "ready");
    }

    // The calls the stand-in accepted, one a line.
    std::string acceptedCalls() {
        // The result is ignored on purpose: after a refused call nothing arrives, the wait runs
        // its full 500 ms, and the empty output is the answer wanted.
        standin_.waitForReadyRead(500);
        return standin_.readAllStandardOutput().toStdString();
    }

    // Returns the description of the expected failure. If the call succeeds, the test is marked
    // failed and the empty text makes the caller's search fail as well.
    static std::string refusal(std::int64_t seconds) {
        try {
            setClockThroughTimedated(seconds);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, 70);
            return failure.description;
        }
        ADD_FAILURE() << "the clock was reported set";
        return {};
    }

    static inline velkaro::testing::TempDir* busDir_ = nullptr;
    static inline QProcess* bus_ = nullptr;
    QProcess standin_;
};

TEST_F(TimedatedTest, SendsTheMomentAsAbsoluteMicrosecondsWithInteractionAllowed) {
    startStandin("off");
    const std::int64_t seconds = secondsSinceEpoch({2012, 2, 29, 7, 30, 5});
    setClockThroughTimedated(seconds);
    // The moment is sent as seconds times 1000000, with relative=0 marking it as absolute. The
    // last two values differ in kind: interactive is the third argument of SetTime,
    // allow-interaction a flag of the message itself.
    EXPECT_EQ(acceptedCalls(), "SetTime " + std::to_string(seconds * 1000000) +
                                   " relative=0 interactive=1 allow-interaction=1\n");
}

TEST_F(TimedatedTest, RefusalWhileAutomaticSynchronisationIsOnSaysSo) {
    startStandin("on");
    const std::string reason = refusal(secondsSinceEpoch({2026, 12, 22, 10, 0, 0}));
    EXPECT_NE(reason.find("The system clock can not be set: automatic time synchronisation (NTP) "
                          "is on; switch it off to set the clock by hand"),
              std::string::npos)
        << reason;
    EXPECT_EQ(acceptedCalls(), "");
}

TEST_F(TimedatedTest, ATimedatedThatDoesNotAnswerIsGivenUpAndSaidSo) {
    startStandin("late");
    const std::string reason = refusal(secondsSinceEpoch({2026, 12, 22, 10, 0, 0}));
    EXPECT_NE(reason.find("systemd-timedated did not answer within 5 s"), std::string::npos)
        << reason;
    EXPECT_EQ(acceptedCalls(), "");
}

// The bus runs but startStandin is not called, so nobody owns the service name.
TEST_F(TimedatedTest, WithoutTheServiceTheRefusalNamesIt) {
    const std::string reason = refusal(secondsSinceEpoch({2026, 12, 22, 10, 0, 0}));
    EXPECT_NE(reason.find("systemd-timedated is not available"), std::string::npos) << reason;
}

// A plain TEST, not a TEST_F, as it needs an address where no bus listens instead of the suite's
// bus.
TEST(TimedatedWithoutBusTest, AnUnreachableBusIsReportedAsSuch) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/velkaro-bus", 1);
    try {
        setClockThroughTimedated(0);
        ADD_FAILURE() << "the clock was reported set";
    } catch (const Failure& failure) {
        EXPECT_NE(failure.description.find("the system bus is not reachable"), std::string::npos)
            << failure.description;
    }
    // Cleared again so that no later test in this process inherits the dead address.
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

}  // namespace
}  // namespace velkaro::runtime
