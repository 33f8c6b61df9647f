// SPDX-License-Identifier: MIT
// Every failure of the link said once and tried again, each attempt waiting twice as long
// as the one before: a peer that drops the connection or never answers the login, a broker
// that refuses what the panel publishes or is away across a restart, two connections with
// one identity.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "line.h"
#include "mosquitto_broker.h"

namespace velkaro::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A TCP listener on the loopback interface that is no broker: it accepts each connection
// and drops it at once, or keeps it without a word; it notes when each came.
class NoBroker {
  public:
    enum Answer { Drops, Stays };

    explicit NoBroker(Answer answer) : answer_(answer) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener_, 8) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no listener");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~NoBroker() {
        done_ = true;
        thread_.join();
        for (int connection : kept_) close(connection);
        close(listener_);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::vector<Clock::time_point> connections() {
        const std::lock_guard lock(mutex_);
        return connections_;
    }

  private:
    void serve() {
        while (!done_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 50) != 1) continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            {
                const std::lock_guard lock(mutex_);
                connections_.push_back(Clock::now());
            }
            if (answer_ == Drops) {
                close(connection);
            } else {
                kept_.push_back(connection);
            }
        }
    }

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> done_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Clock::time_point> connections_;
    std::vector<int> kept_;
};

int reportsOf(const std::string& out, const std::string& description) {
    int count = 0;
    for (std::size_t at = 0;
         (at = out.find("error = 20000 | " + description + " |", at)) != std::string::npos; ++at)
        ++count;
    return count;
}

// A panel of the line on `broker` that tries for `ms` milliseconds: it is offline for
// `reason`, which it reported once.
void expectOfflineOnce(const std::string& broker, int ms, const std::string& reason) {
    DemoProjectCopy demo;
    const PanelResult run = joinLine(demo, broker, "panel-a")
                                .run("fleet-sync " + std::to_string(ms) + "\nfleet\nerrors\n");
    EXPECT_TRUE(run.out.starts_with("fleet = offline: " + reason + "\n")) << run.out;
    EXPECT_EQ(reportsOf(run.out, reason), 1) << run.out;
}

std::string closedBeforeLogin(const std::string& broker) {
    return "The broker " + broker +
           " closed the connection before answering the login (does it expect TLS?)";
}

TEST(FleetFailures, APeerThatDropsTheConnectionIsReportedOnceAndTriedAgainLaterEachTime) {
    NoBroker peer(NoBroker::Drops);
    expectOfflineOnce(peer.address(), 7600, closedBeforeLogin(peer.address()));
    // Attempts 1 s, 2 s and 4 s apart.
    const std::vector<Clock::time_point> attempts = peer.connections();
    ASSERT_GE(attempts.size(), 4u);
    EXPECT_LE(attempts.size(), 5u);
    for (std::size_t i = 1; i < 4; ++i) {
        const double gap = std::chrono::duration<double>(attempts[i] - attempts[i - 1]).count();
        const double expected = static_cast<double>(1 << (i - 1));
        EXPECT_GT(gap, expected * 0.9) << "before attempt " << i + 1;
        EXPECT_LT(gap, expected + 0.9) << "before attempt " << i + 1;
    }
}

TEST(FleetFailures, APlainPanelOnATlsListenerIsToldSo) {
    MosquittoBroker broker({.tls = true});
    expectOfflineOnce(broker.address(), 3000, closedBeforeLogin(broker.address()));
}

TEST(FleetFailures, APeerThatNeverAnswersTheLoginIsReported) {
    NoBroker peer(NoBroker::Stays);
    expectOfflineOnce(peer.address(), 11500,
                      "The broker " + peer.address() + " did not answer the login within 10 s");
}

// The documented ACL lets a panel write below its user name only: a panel whose User is
// not its Panel has every publication refused, and its edit stays unpublished.
TEST(FleetFailures, PublicationsTheBrokerRefusesAreReportedAndTheEditStaysPending) {
    MosquittoBroker broker({.users = {{"panel-a", "secret-a"}}, .asDocumented = true});
    TempDir secrets;
    DemoProjectCopy demo;
    const PanelResult run =
        joinLine(demo, broker.address(), "panel-b",
                 "User=panel-a\nPasswordFile=" + secretFile(secrets, "password", "secret-a") + "\n")
            .run(editPass(1) + "fleet-sync 3000\nfleet\nerrors\n");
    EXPECT_NE(run.out.find("fleet = online\nfleet unpublished = 1\n"), std::string::npos)
        << run.out;
    for (const char* topic : {"definition/sprungfehler/0", "state", "sync"}) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(reportsOf(run.out, "The broker refused the message on velkaro/TX400/panel-b/" +
                                         std::string(topic) + ": Not authorized"),
                  1)
            << run.out;
    }
}

// An edit made while the broker is away is still pending after a restart, and is shared once
// the broker is back.
TEST(FleetFailures, AnEditMadeWhileTheBrokerIsAwayIsStillPendingAfterARestart) {
    MosquittoBroker broker;
    const Panel a("panel-a", broker.address()), b("panel-b", broker.address());
    broker.stop();
    for (const std::string& script : {editPass(1) + "fleet\n", std::string("fleet\n")}) {
        const PanelResult run = a.run(script);
        EXPECT_NE(run.out.find("fleet unpublished = 1\n"), std::string::npos) << run.out;
    }
    broker.start();
    EXPECT_EQ(a.run("fleet-sync\n").status, 0);
    EXPECT_EQ(b.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 1\n");
}

TEST(FleetFailures, TwoPanelsWithOneIdentityAreToldSoAndKnockEachOtherOffEverLessOften) {
    MosquittoBroker broker({.users = {{"panel-a", "secret-a"}}, .asDocumented = true});
    TempDir secrets;
    const std::string password = secretFile(secrets, "password", "secret-a");
    const Panel first("panel-a", broker.address(), "User=panel-a\nPasswordFile=" + password + "\n"),
        second("panel-a", broker.address(), "User=panel-a\nPasswordFile=" + password + "\n");
    const std::string script = "fleet-received 1 9000\nerrors\n";
    auto one = first.start(script), two = second.start(script);
    const std::string duplicate =
        "Another connection uses this panel's identity panel-a: two panels with one Panel name, "
        "or one User, take the broker from each other";
    for (QProcess* run : {one.get(), two.get()}) {
        const std::string out = finish(*run);
        EXPECT_EQ(reportsOf(out, duplicate), 1) << out;
        EXPECT_EQ(reportsOf(out, "The connection to the broker was lost"), 1) << out;
    }
    // Once a second each would be some eighteen sessions.
    const std::size_t sessions = broker.logLinesWith("New client connected from");
    EXPECT_GE(sessions, 4u);
    EXPECT_LE(sessions, 11u);
}

}  // namespace
}  // namespace velkaro::testing
