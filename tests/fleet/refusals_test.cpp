// SPDX-License-Identifier: MIT
// What a panel refuses from the broker, each with its exact reason, and what it takes at the
// edges of the checks; hostile text kept out of the reports; a login the broker refuses.

#include <gtest/gtest.h>

#include "line.h"
#include "mosquitto_broker.h"

namespace velkaro::testing {
namespace {

using runtime::fleet::Version;

// One message for the broker and the report it must cause. The test builds the topic from
// topicPanel and topicSetting, while the payload carries its own panel and setting, so a case can
// make the two disagree. Cases that leave out topicSetting are about the switch.
struct Received {
    const char* name;
    // Differs in each case: the broker keeps one retained message per topic, so two cases with the
    // same panel and setting would leave only the later one.
    std::string topicPanel;
    std::string payload;
    // Looked for as part of a longer text, so "no JSON: " matches whatever detail follows it.
    std::string refusal;  // the end of the report's description
    std::string topicSetting = kSetting;
};

// Changes the first occurrence only. If `from` is missing, find gives npos and replace throws
// std::out_of_range, so a changed encoding fails the test instead of publishing an unaltered
// definition.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Sender and version name the same panel and the version is of this moment, so only the limits or
// the level passed in can be a reason to refuse it.
std::string limits(const std::string& panel, double min, double max, int pass) {
    return switchDefinition(panel, pass, {wallClockNow(), 0, panel}, {}, min, max).payload;
}

// The counterpart of limits() for a second setting, with the absolute range 0 to 23. It is built
// by hand because switchDefinition() always names the switch.
std::string hourDefinition(const std::string& panel, double min, double max, int pass) {
    runtime::fleet::SharedDefinition d;
    d.machineType = "TX400";
    d.key = {"zeit_hh", 0};
    d.values = {min, max, static_cast<std::int16_t>(pass), 0, 23};
    d.panel = panel;
    d.time = runtime::fleet::utcTime(wallClockNow());
    d.version = {wallClockNow(), 0, panel};
    return runtime::fleet::encodeDefinition(d);
}

TEST(FleetRefusals, EachRefusalSaysWhyAndTheEdgesOfTheChecksAreTaken) {
    const std::string from = "from panel ";
    // 86,400,000 ms are 24 h. The version is kept in a variable because the payload and the
    // expected report must show the same one.
    const Version dayAhead{wallClockNow() + 86'400'000, 0, "panel-t"};
    // Six minutes and a quarter ahead, told as "6 min" however long the panel takes to start.
    const Version pastTheBound{wallClockNow() + 375'000, 0, "panel-s"};
    // Nearly every case spoils one thing in an otherwise valid definition, so its report can be
    // traced to one check. For panel-r the replaced text reaches as far as "wall", so that it hits
    // the panel inside the version and leaves the sender's own name alone.
    const std::vector<Received> cases = {
        {"Min below the absolute range", "panel-m", limits("panel-m", -1, 1, 1),
         "its Min -1 lies below the absolute minimum 0"},
        {"Max above the absolute range", "panel-n", limits("panel-n", 0, 2, 1),
         "its Max 2 lies above the absolute maximum 1"},
        {"Min above Max inside the range", "panel-o", limits("panel-o", 1, 0, 1),
         "its Min 1 lies above its Max 0"},
        {"a level above 5", "panel-w", limits("panel-w", 0, 1, 6),
         "its access level 6 is not one of 0 to 5"},
        {"a level below 0", "panel-u", limits("panel-u", 0, 1, -1),
         "its access level -1 is not one of 0 to 5"},
        {"another machine type", "panel-y",
         replaced(limits("panel-y", 0, 1, 1), "\"TX400\"", "\"TX500\""),
         "it is for machine type TX500, this panel is TX400"},
        {"a panel that is not the topic's", "panel-z", limits("panel-q", 0, 1, 1),
         "it claims to come from panel panel-q"},
        {"a version a day ahead", "panel-t", switchDefinition("panel-t", 1, dayAhead).payload,
         "its version " + runtime::fleet::describeVersion(dayAhead) +
             " lies 24 h ahead of this panel's clock, more than MaxClockAhead (5 min)"},
        {"a version just past MaxClockAhead", "panel-s",
         switchDefinition("panel-s", 1, pastTheBound).payload,
         "its version " + runtime::fleet::describeVersion(pastTheBound) +
             " lies 6 min ahead of this panel's clock, more than MaxClockAhead (5 min)"},
        {"no JSON", "panel-v", "Pass=1", "no JSON: "},
        {"no version", "panel-k",
         replaced(limits("panel-k", 0, 1, 1), "\"version\":", "\"versio\":"),
         "no version 'version'"},
        {"a level that is no whole number", "panel-j",
         replaced(limits("panel-j", 0, 1, 1), "\"pass\":1,", "\"pass\":1.5,"),
         "'pass' is out of range"},
        {"a version made by another panel", "panel-r",
         replaced(limits("panel-r", 0, 1, 1), "\"panel\":\"panel-r\",\"wall\"",
                  "\"panel\":\"panel-zz\",\"wall\""),
         "it claims to come from panel panel-zz"},
        // Control characters from the topic and the payload, as a terminal or the journal
        // would take them: a colour, a title with its bell, NUL.
        {"control characters", "panel-e",
         replaced(limits("panel-e", 0, 1, 1), "\"setting\":\"sprungfehler\"",
                  "\"setting\":\"\\u001b]0;owned\\u0007\""),
         "it names the setting \\x1B]0;owned\\x07 (offset 0)", "%1B[31m%00x"},
    };
    MosquittoBroker broker;
    std::vector<std::pair<std::string, std::string>> published;
    for (const Received& c : cases)
        published.emplace_back(
            "velkaro/TX400/" + c.topicPanel + "/definition/" + c.topicSetting + "/0", c.payload);
    // The edges that are taken: level 5 with Min and Max at the range's top, level 0 with
    // both at its bottom.
    published.emplace_back("velkaro/TX400/panel-x/definition/sprungfehler/0",
                           limits("panel-x", 1, 1, 5));
    // A second setting shows that the lower edge is taken too; the switch can hold only one of the
    // two outcomes.
    published.emplace_back("velkaro/TX400/panel-x/definition/zeit_hh/0",
                           hourDefinition("panel-x", 0, 0, 0));
    // Larger than any panel's packet: the broker keeps it from the panel.
    const std::string huge = "velkaro/TX400/panel-h/definition/sprungfehler/0";
    // 1 << 20 makes a payload of 1,048,576 bytes.
    published.emplace_back(huge, std::string(1 << 20, '{'));
    // Returns only when the broker has acknowledged every message, so the panel started below
    // finds them all retained.
    broker.publishRetained(published);

    DemoProjectCopy demo;
    // kSwitchLevel settles with the line before its first print, so the values and errors that
    // follow already reflect the retained definitions.
    const PanelResult result =
        joinLine(demo, broker.address(), "panel-a")
            .run(kSwitchLevel +
                 "print Velkaro.ItemDefs(12).Min\nprint Velkaro.ItemDefs(8).Pass\n"
                 "print Velkaro.ItemDefs(8).Max\nerrors\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // Level 5 can only come from panel-x, since the refused definitions carry 1, 6 or -1. Item 8
    // shows the hour's level 0 and Max 0 in the same way.
    EXPECT_TRUE(
        result.out.starts_with("Velkaro.ItemDefs(12).Pass = 5\nVelkaro.ItemDefs(12).Min = 1\n"
                               "Velkaro.ItemDefs(8).Pass = 0\nVelkaro.ItemDefs(8).Max = 0\n"))
        << result.out;
    const std::string log = readFile(demo.root() / "state/error-reports.log");
    for (const Received& c : cases) {
        SCOPED_TRACE(c.name);
        // The report names the setting from the topic, decoded and then escaped: %1B becomes the
        // four visible characters \x1B, and %00 becomes \x00.
        const std::string setting = c.topicSetting == kSetting ? kSetting : "\\x1B[31m\\x00x";
        // For panel-m this gives "The definition of sprungfehler (offset 0) from panel panel-m is
        // ignored: its Min -1 lies below the absolute minimum 0".
        const std::string report = "The definition of " + setting + " (offset 0) " + from +
                                   c.topicPanel + " is ignored: " + c.refusal;
        EXPECT_NE(result.out.find("error = 20000 | " + report), std::string::npos) << result.out;
        EXPECT_NE(log.find(report), std::string::npos) << log;
    }
    // The length 3 is given because a string made from the bare literal would end before its NUL,
    // and that character would go unchecked.
    for (const std::string& seen : {result.out, result.err, log})
        EXPECT_EQ(seen.find_first_of(std::string("\x1B\x07\0", 3)), std::string::npos);
    // The panel asked for no packet larger than its own, and the broker kept this one back.
    EXPECT_EQ(broker.logLinesWith("Dropping too large outgoing PUBLISH for velkaro-panel-a"), 1u);
    // A message held back by the broker never reaches the panel, so there is no refusal to report
    // either.
    EXPECT_EQ(result.out.find("panel-h"), std::string::npos);
}

// Both panels use a user name the broker knows, so the password file alone decides between the two
// outcomes.
TEST(FleetLogin, AWrongPasswordIsReportedWithoutShowingItAndTheRightOneLogsIn) {
    MosquittoBroker broker({.users = {{"panel-a", "a-secret-1"}, {"panel-b", "b-secret-2"}}});
    TempDir secrets;
    // Both files end in a newline that the broker's passwords lack, so the accepted login also
    // shows that the line end is not taken as part of the password.
    const std::string wrong = secrets.write("wrong", "not-a-secret-3\n");
    const std::string right = secrets.write("right", "b-secret-2\n");

    // Each panel needs its own copy, as joinLine() appends a [Fleet] section to the project file
    // and would add a second one to a shared copy.
    DemoProjectCopy a, b;
    const PanelResult refused =
        joinLine(a, broker.address(), "panel-a", "User=panel-a\nPasswordFile=" + wrong + "\n")
            .run("fleet-sync 1000\nfleet\nerrors\n");
    const std::string reason =
        "The broker refused the login: wrong user name or password, or this panel is not "
        "authorised";
    EXPECT_NE(refused.out.find("fleet = offline: " + reason + "\n"), std::string::npos)
        << refused.out;
    // The closing " |" pins the end of the description: nothing, such as the user or the password,
    // may follow the reason.
    EXPECT_NE(refused.out.find("error = 20000 | " + reason + " |"), std::string::npos);
    const std::string log = readFile(a.root() / "state/error-reports.log");
    EXPECT_NE(log.find(reason), std::string::npos);
    // Searched without the file's newline, so the password would be found in the middle of a line
    // as well.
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
