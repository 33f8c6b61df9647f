// SPDX-License-Identifier: MIT
// A line whose convergence does not depend on the broker's memory or limits: panels publish
// again what a broker that lost its store no longer holds, and a panel that joins a line
// larger than the broker's queue receives the whole state, or reports what it did not.

#include <gtest/gtest.h>

#include <QProcess>
#include <map>
#include <set>
#include <utility>

#include "line.h"
#include "mosquitto_broker.h"
#include "seeded_line.h"

namespace velkaro::testing {
namespace {

using runtime::fleet::DefinitionKey;
using runtime::fleet::Presence;
using runtime::fleet::Version;

// The topics of the definitions the broker retains, waiting up to two seconds for them.
std::set<std::string> retainedDefinitions(const MosquittoBroker& broker) {
    QProcess sub;
    sub.start("mosquitto_sub",
              {"-p", QString::number(broker.port()), "-t", "velkaro/TX400/+/definition/#",
               "--retained-only", "-W", "2", "-F", "%t"});
    sub.waitForFinished(10000);
    std::set<std::string> topics;
    for (const QByteArray& line : sub.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) topics.insert(line.toStdString());
    return topics;
}

TEST(BrokerStore, ABrokerThatLostItsStoreGetsEveryPanelsEditsBackAndAJoiningPanelConverges) {
    MosquittoBroker broker;
    const Panel a("panel-a", broker.address()), b("panel-b", broker.address()),
        c("panel-c", broker.address());
    // Each edits after taking the edit before, which its own then replaces.
    for (const auto& [panel, pass] : {std::pair{&a, 4}, std::pair{&b, 1}, std::pair{&c, 2}})
        EXPECT_EQ(panel->run("fleet-sync\n" + editPass(pass) + "fleet-sync\n").status, 0);

    broker.restartWithoutStore();
    EXPECT_EQ(retainedDefinitions(broker), std::set<std::string>{});
    for (const Panel* panel : {&a, &b, &c}) EXPECT_EQ(panel->run("fleet-sync\n").status, 0);
    EXPECT_EQ(retainedDefinitions(broker),
              (std::set<std::string>{"velkaro/TX400/panel-a/definition/sprungfehler/0",
                                     "velkaro/TX400/panel-b/definition/sprungfehler/0",
                                     "velkaro/TX400/panel-c/definition/sprungfehler/0"}));
    const Panel d("panel-d", broker.address());
    EXPECT_EQ(d.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 2\n");
    EXPECT_EQ(d.journal(),
              "definition | sprungfehler | Min 0, Max 1, Pass 3 | Min 0, Max 1, Pass 2 | "
              "panel-c\n");
}

// A broker whose store was restored from before the panel's last edit holds an older edit
// under the panel's name: the panel publishes its own latest again.
TEST(BrokerStore, ABrokerHoldingAnOlderEditOfAPanelGetsItsLatestBack) {
    MosquittoBroker broker;
    const Panel a("panel-a", broker.address()), b("panel-b", broker.address());
    EXPECT_EQ(a.run(editPass(4) + "fleet-sync\n").status, 0);
    const Published older = switchDefinition("panel-a", 1, {wallClockNow() - 60'000, 0, "panel-a"});
    broker.publishRetained({{older.topic, older.payload}});
    EXPECT_EQ(a.run("fleet-sync\n").status, 0);
    EXPECT_EQ(b.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 4\n");
}

struct JoiningCase {
    const char* name;
    int panels, settings;
    std::string queue;  // the broker's max_queued_messages
    bool mayFallShort;  // the panel may report that it did not receive everything instead
};

TEST(BrokerLimits, APanelJoiningALineLargerThanTheBrokersQueueReceivesTheWholeStateOrSaysSo) {
    const JoiningCase cases[] = {
        // 2,200 retained messages, more than twice the queue of mosquitto's default.
        {"the documented configuration, a queue of 1000", 1100, 1, "1000", false},
        // Far more than mosquitto hands over at once: it drops definitions past what its
        // queue and the socket hold, and the panel asks again for them, panel by panel.
        {"65,000 definitions, a queue of 100", 5000, 13, "100", false},
        // Presences dropped as well: the panel asks again for them, and takes what comes or
        // says what did not.
        {"20,000 presences, a queue of 100", 20000, 1, "100", true},
    };
    for (const JoiningCase& c : cases) {
        SCOPED_TRACE(c.name);
        MosquittoBroker broker({.users = {{"seeder", "seed"}, {"panel-new", "new"}},
                                .asDocumented = true,
                                .moreAcl = "user seeder\ntopic write velkaro/TX400/#\n",
                                .moreLines = "max_queued_messages " + c.queue + "\n",
                                .logsPackets = false});
        broker.publishRetained(lineOf(c.panels, c.settings, wallClockNow()), "seeder", "seed");
        TempDir secret;
        Panel joining(
            "panel-new", broker.address(),
            "User=panel-new\nPasswordFile=" + secretFile(secret, "password", "new") + "\n");
        const PanelResult joined = joining.run(
            "create\nshow\nfleet-sync 120000\nprint Velkaro.ItemDefs(12).Pass\nerrors\n");
        const bool converged = joined.out.starts_with("Velkaro.ItemDefs(12).Pass = 1\n");
        const bool fellShort =
            joined.out.find("error = 20000 | The broker did not hand over ") != std::string::npos;
        EXPECT_TRUE(c.mayFallShort ? converged || fellShort : converged && !fellShort)
            << joined.out.substr(0, 2000);
        if (!c.mayFallShort) {
            EXPECT_EQ(joined.out.find("error = "), std::string::npos);
        }
        // Its ledger of the whole line serves the next start as well.
        const PanelResult again = joining.run("fleet-sync 120000\nerrors\n");
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out.find("not shared"), std::string::npos) << again.out.substr(0, 2000);
    }
}

TEST(BrokerLimits, APanelThatDidNotReceiveEverythingAPanelRetainsSaysWhose) {
    MosquittoBroker broker;
    auto line = lineOf(3, 1, wallClockNow());
    // p00001's edit, as the broker holds it, is larger than a panel's packet: the broker
    // keeps it from the joining panel, whatever it is asked.
    line[2].second = std::string(20000, ' ') + line[2].second;
    broker.publishRetained(line);
    DemoProjectCopy demo;
    const PanelResult joined =
        joinLine(demo, broker.address(), "panel-new").run(kSwitchLevel + "errors\n");
    EXPECT_NE(joined.out.find("error = 20000 | The broker did not hand over all the line's "
                              "definitions: some of panel p00001 are missing ("),
              std::string::npos)
        << joined.out;
}

}  // namespace
}  // namespace velkaro::testing
