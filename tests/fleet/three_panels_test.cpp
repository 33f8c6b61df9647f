// SPDX-License-Identifier: MIT
// Three panels of one machine type, each a real velkaro-panel on its own copy of the demo
// project, share their definitions through a real mosquitto.

#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <memory>

#include "line.h"
#include "mosquitto_broker.h"

namespace velkaro::testing {
namespace {

TEST(ThreePanels, AnEditOnOnePanelReachesTheOtherTwoWhileTheyRun) {
    MosquittoBroker broker;
    const Panel a("panel-a", broker.address()), b("panel-b", broker.address()),
        c("panel-c", broker.address());
    // At level 2 the switch of level 3 is locked; the received level 1 releases it at once.
    const std::string waiting =
        "set Ch-1.intern<.passwort> 2\ncreate\nshow\nfleet-sync\nprint Schalter(12).Freigabe\n"
        "fleet-received 1 20000\nprint Velkaro.ItemDefs(12).Pass\nprint Schalter(12).Freigabe\n"
        "errors\n";
    auto runB = b.start(waiting), runC = c.start(waiting);
    for (QProcess* run : {runB.get(), runC.get()})
        ASSERT_EQ(readUntil(*run, "Schalter(12).Freigabe = false\n"),
                  "Schalter(12).Freigabe = false\n");

    const PanelResult edit = a.run(editPass(1) + "fleet-sync\nfleet\nerrors\n");
    EXPECT_EQ(edit.status, 0) << edit.err;
    EXPECT_NE(edit.out.find("fleet = online\nfleet unpublished = 0\n"), std::string::npos)
        << edit.out;

    for (const auto& [run, panel] : {std::pair{runB.get(), &b}, std::pair{runC.get(), &c}}) {
        EXPECT_EQ(finish(*run), "Velkaro.ItemDefs(12).Pass = 1\nSchalter(12).Freigabe = true\n");
        EXPECT_EQ(run->exitCode(), 0);
        EXPECT_EQ(storedPass(*panel), 1);
        // In its journal of changes, as coming from the panel that made it.
        EXPECT_EQ(panel->journal(),
                  "definition | sprungfehler | Min 0, Max 1, Pass 3 | Min 0, Max 1, Pass 1 | "
                  "panel-a\n");
    }
    // While a came, edited and went, and c answered the edit with its presence, all that
    // reached b after the check its session began with was the edit (and its own round
    // trips): the line's presence is followed only by a panel whose engineer looks at it.
    const std::vector<std::string> topics = broker.topicsSentTo("velkaro-panel-b");
    const auto aEdit = std::ranges::find(topics, "velkaro/TX400/panel-a/definition/sprungfehler/0");
    ASSERT_NE(aEdit, topics.end());
    EXPECT_EQ(std::vector(aEdit + 1, topics.end()), std::vector<std::string>{});
    for (auto before = topics.begin(); before != aEdit; ++before)
        EXPECT_TRUE(before->ends_with("/state") || *before == "velkaro/TX400/panel-b/sync")
            << *before;
}

// The engineer on c has a definition open when a's edit of the switch arrives: the page
// shows the switch's old level until it is idle again, and the write-back of the engineer's
// edit, made from the page's copy, never stores that old level over the received one.
struct EditorOpen {
    const char* name;
    const char* opened;  // what the engineer presses to open the editor
    int hourPass, switchPass;
    std::string journal;  // of the switch on c
};

TEST(ThreePanels, AnEditArrivingWhileTheEngineerEditsHereIsStoredOnceThePageIsIdle) {
    const std::string edit =
        "definition | sprungfehler | Min 0, Max 1, Pass 3 | Min 0, Max 1, Pass ";
    const std::vector<EditorOpen> cases = {
        {"another definition open: the received one is stored as it came", "Sollwert(8)", 4, 1,
         edit + "1 | panel-a\n"},
        {"the same definition open: the engineer's later edit holds", "Schalter(12)", 2, 4,
         edit + "4 | \nsuperseded | sprungfehler | Min 0, Max 1, Pass 1 | Min 0, Max 1, Pass 4 | "
                "panel-a\n"},
    };
    for (const EditorOpen& open : cases) {
        SCOPED_TRACE(open.name);
        MosquittoBroker broker;
        const Panel a("panel-a", broker.address()), c("panel-c", broker.address());
        auto run =
            c.start("create\nshow\nclick Fußzeile.Taste(4)\nclick " + std::string(open.opened) +
                    "\nfleet-sync\nprint IniEingabe.Aktiv\nfleet-received 1 20000\n"
                    "print Velkaro.ItemDefs(12).Pass\ndefinition 4\ndefinition-close\n"
                    "fleet-sync\nprint Velkaro.ItemDefs(12).Pass\n"
                    "print Velkaro.ItemDefs(8).Pass\nerrors\n");
        ASSERT_EQ(readUntil(*run, "IniEingabe.Aktiv = true\n"), "IniEingabe.Aktiv = true\n");
        EXPECT_EQ(a.run(editPass(1) + "fleet-sync\n").status, 0);

        const std::string switchPass = std::to_string(open.switchPass);
        const std::string hourPass = std::to_string(open.hourPass);
        EXPECT_EQ(finish(*run), "Velkaro.ItemDefs(12).Pass = 3\nVelkaro.ItemDefs(12).Pass = " +
                                    switchPass + "\nVelkaro.ItemDefs(8).Pass = " + hourPass + "\n");
        EXPECT_EQ(storedPass(c), open.switchPass);
        EXPECT_EQ(storedPass(c, "zeit_hh"), open.hourPass);
        EXPECT_EQ(c.journal(), open.journal);
        // The line ends where c is.
        EXPECT_EQ(a.run("create\nshow\nfleet-sync\nprint Velkaro.ItemDefs(8).Pass\n"
                        "print Velkaro.ItemDefs(12).Pass\n")
                      .out,
                  "Velkaro.ItemDefs(8).Pass = " + hourPass +
                      "\nVelkaro.ItemDefs(12).Pass = " + switchPass + "\n");
    }
}

TEST(ThreePanels, EditsOfOneSettingDuringAnOutageConvergeOnTheNewestEverywhere) {
    MosquittoBroker broker;
    const Panel a("panel-a", broker.address()), b("panel-b", broker.address()),
        c("panel-c", broker.address());
    for (const Panel* panel : {&a, &b, &c}) EXPECT_EQ(panel->run("fleet-sync\n").status, 0);

    broker.stop();
    const std::string offline = "fleet-sync 300\nfleet\n";
    EXPECT_TRUE(a.run(editPass(1) + offline)
                    .out.starts_with("fleet = offline: The broker " + broker.address() +
                                     " can not be reached\nfleet unpublished = 1\n"));
    EXPECT_EQ(b.run(editPass(4) + offline).status, 0);  // the later edit
    broker.start();

    // Whatever the order in which they come back, all three hold the later edit.
    const std::string back = "create\nshow\nfleet-sync\nprint Velkaro.ItemDefs(12).Pass\n";
    EXPECT_EQ(a.run(back).out, "Velkaro.ItemDefs(12).Pass = 1\n");  // b's not yet published
    EXPECT_EQ(b.run(back).out, "Velkaro.ItemDefs(12).Pass = 4\n");
    EXPECT_EQ(c.run(back).out, "Velkaro.ItemDefs(12).Pass = 4\n");
    EXPECT_EQ(a.run(back).out, "Velkaro.ItemDefs(12).Pass = 4\n");
    for (const Panel* panel : {&a, &b, &c}) EXPECT_EQ(storedPass(*panel), 4);

    // The edit that lost is journalled as superseded where it was judged: on the panel that
    // made it, on the winner's panel and on the third, each naming where the edits came from.
    const std::string edit = "definition | sprungfehler | Min 0, Max 1, Pass 3 | ";
    const std::string superseded =
        "superseded | sprungfehler | Min 0, Max 1, Pass 1 | Min 0, Max 1, Pass 4 | ";
    const std::string fromB = "| Min 0, Max 1, Pass 4 | panel-b\n";
    EXPECT_EQ(a.journal(), edit + "Min 0, Max 1, Pass 1 | \n" +
                               "definition | sprungfehler | Min 0, Max 1, Pass 1 " + fromB +
                               superseded + "\n");
    EXPECT_EQ(b.journal(), edit + "Min 0, Max 1, Pass 4 | \n" + superseded + "panel-a\n");
    // The third panel took both edits, or judged the older one when it came second.
    const std::string third = c.journal();
    EXPECT_TRUE(third == edit +
                             "Min 0, Max 1, Pass 1 | panel-a\ndefinition | sprungfehler | "
                             "Min 0, Max 1, Pass 1 " +
                             fromB + superseded + "panel-a\n" ||
                third == edit + "Min 0, Max 1, Pass 4 | panel-b\n" + superseded + "panel-a\n")
        << third;
}

}  // namespace
}  // namespace velkaro::testing
