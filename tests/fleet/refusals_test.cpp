// SPDX-License-Identifier: MIT
// What a panel refuses from the broker, and a login the broker refuses.

#include <gtest/gtest.h>

#include <QProcess>

#include "line.h"
#include "mosquitto_broker.h"

namespace velkaro::testing {
namespace {

// One message on a panel's topic and the report it must cause. `topicPanel` is kept apart from the
// payload because the two name different panels in the "panel-z" case.
struct Received {
    const char* name;
    const char* topicPanel;
    std::string payload;
    const char* refusal;  // the end of the report's description
};

// The payload of a definition of the switch, with its absolute range fixed at 0 to 1: a `max` of 2
// breaks the range, a `pass` of 9 the levels. `panel` goes in twice, as the sender and in the
// version.
std::string definition(const std::string& panel, const std::string& machineType, int max,
                       int pass) {
    // The quotes next to the raw strings' brackets belong to the JSON: text values are spliced in
    // between quotes, the numbers without them.
    return R"({"machineType":")" + machineType +
           R"(","setting":"sprungfehler","offset":0,"min":0,"max":)" + std::to_string(max) +
           R"(,"pass":)" + std::to_string(pass) + R"(,"absMin":0,"absMax":1,"panel":")" + panel +
           R"(","time":"2026-12-26T00:00:00.000Z","version":{"wall":4102444800000,"counter":0,"panel":")" +
           panel + R"("}})";
}

// The messages are published before the panel runs and are retained (-r), so the broker hands them
// over when the panel subscribes. With -q 1 mosquitto_pub waits for the broker's acknowledgement
// before it ends.
TEST(FleetRefusals, ADefinitionOutOfRangeForAnotherTypeOrUnderAnotherNameIsReportedAndIgnored) {
    const std::vector<Received> cases = {
        {"limits outside the absolute range", "panel-x", definition("panel-x", "TX400", 2, 1),
         "from panel panel-x is ignored: its limits 0 to 2 lie outside the absolute range 0 to 1"},
        {"another machine type", "panel-y", definition("panel-y", "TX500", 1, 1),
         "from panel panel-y is ignored: it is for machine type TX500, this panel is TX400"},
        {"a panel that is not the topic's", "panel-z", definition("panel-q", "TX400", 1, 1),
         "from panel panel-z is ignored: it claims to come from panel panel-q"},
        {"a level above 5", "panel-w", definition("panel-w", "TX400", 1, 9),
         "from panel panel-w is ignored: its access level 9 is not one of 0 to 5"},
        {"no JSON", "panel-v", "Pass=1", "from panel panel-v is ignored: no JSON: "},
    };
    MosquittoBroker broker;
    for (const Received& c : cases) {
        ASSERT_EQ(QProcess::execute(
                      "mosquitto_pub",
                      {"-p", QString::number(broker.port()), "-q", "1", "-r", "-t",
                       QString("velkaro/TX400/%1/definition/sprungfehler/0").arg(c.topicPanel),
                       "-m", QString::fromStdString(c.payload)}),
                  0);
    }
    DemoProjectCopy demo;
    // The 5 after fleet-received equals the number of entries in `cases`.
    const PanelResult result = joinLine(demo, broker.address(), "panel-a")
                                   .run(
                                       "create\nshow\nfleet-sync\nprint Velkaro.ItemDefs(12).Pass\n"
                                       "fleet-received 5 0\nerrors\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // 3 is the demo's own level; the payloads carry 1 or 9, so one that was taken would show here.
    EXPECT_TRUE(result.out.starts_with("Velkaro.ItemDefs(12).Pass = 3\n")) << result.out;
    for (const Received& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting, offset and panel in the report come from the topic: the payload "Pass=1" holds
        // none of them and is still named in full. A search rather than a comparison lets the "no
        // JSON: " case end in further text.
        EXPECT_NE(result.out.find("error = 20000 | The definition of sprungfehler (offset 0) " +
                                  std::string(c.refusal)),
                  std::string::npos)
            << result.out;
    }
}

// Two panels meet a broker that knows both users, one with a password that belongs to neither.
// Each has its own copy of the demo, so nothing of the refused run reaches the accepted one.
TEST(FleetLogin, AWrongPasswordIsReportedWithoutShowingItAndTheRightOneLogsIn) {
    // Naming users makes this broker refuse anonymous clients, so a panel gets in only by logging
    // in.
    MosquittoBroker broker({{"panel-a", "a-secret-1"}, {"panel-b", "b-secret-2"}});
    TempDir secrets;
    const std::string wrong = secrets.write("wrong", "not-a-secret-3\n");
    // The file ends in a line break that the broker's password lacks; the login below succeeds, so
    // the break is not sent as part of it.
    const std::string right = secrets.write("right", "b-secret-2\n");

    DemoProjectCopy a, b;
    const PanelResult refused =
        joinLine(a, broker.address(), "panel-a", "User=panel-a\nPasswordFile=" + wrong + "\n")
            .run("fleet-sync 1000\nfleet\nerrors\n");
    EXPECT_NE(refused.out.find("fleet = offline: The broker refused the login: "),
              std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("error = 20000 | The broker refused the login: "),
              std::string::npos);
    const std::string log = readFile(a.root() / "state/error-reports.log");
    // Finding the report here also shows that the log was written, without which the search for
    // the password below would prove nothing about it.
    EXPECT_NE(log.find("The broker refused the login"), std::string::npos);
    // Output, error stream and log are each searched for the password that was tried.
    for (const std::string& seen : {refused.out, refused.err, log})
        EXPECT_EQ(seen.find("not-a-secret-3"), std::string::npos);

    const PanelResult accepted =
        joinLine(b, broker.address(), "panel-b", "User=panel-b\nPasswordFile=" + right + "\n")
            .run("fleet-sync\nfleet\nerrors\n");
    EXPECT_TRUE(accepted.out.starts_with("fleet = online\nfleet unpublished = 0\n"))
        << accepted.out;
}

}  // namespace
}  // namespace velkaro::testing
