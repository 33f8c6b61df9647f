// SPDX-License-Identifier: MIT
// The versions of edits: a clock that never orders a later edit before an earlier one, a
// version that would poison it refused, and the panel's own edits published in the order
// they were made, whatever the clocks of the machines say.

#include <gtest/gtest.h>

#include <limits>

#include "line.h"
#include "mosquitto_broker.h"
#include "runtime/fleet/hybrid_clock.h"

namespace velkaro::testing {
namespace {

using runtime::fleet::HybridClock;
using runtime::fleet::Version;

constexpr std::uint32_t kLastCounter = std::numeric_limits<std::uint32_t>::max();

TEST(HybridClock, AnEditIsLaterThanEveryVersionMadeOrSeenBeforeIt) {
    const std::int64_t t = 1'798'245'667'120;
    const struct {
        const char* name;
        std::vector<Version> seen;  // observed in turn
        std::int64_t wallMs;        // of the edit
        Version expected;
    } cases[] = {
        {"a clock of its own", {}, t, {t, 0, "a"}},
        {"the same millisecond as one seen", {{t, 0, "z"}}, t, {t, 1, "a"}},
        {"the same millisecond, a counter seen", {{t, 7, "z"}}, t, {t, 8, "a"}},
        {"two seen in one millisecond", {{t, 0, "y"}, {t, 7, "z"}}, t, {t, 8, "a"}},
        {"a clock behind the one seen", {{t + 5000, 3, "z"}}, t, {t + 5000, 4, "a"}},
        {"an older version seen later", {{t, 7, "z"}, {t, 2, "y"}}, t, {t, 8, "a"}},
        {"a clock ahead of all seen", {{t, 7, "z"}}, t + 1, {t + 1, 0, "a"}},
        {"the last counter carried into the wall time",
         {{t, kLastCounter, "z"}},
         t,
         {t + 1, 0, "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HybridClock clock;
        for (const Version& v : c.seen) clock.observe(v);
        const Version made = clock.tick(c.wallMs, "a");
        EXPECT_EQ(made, c.expected);
        for (const Version& v : c.seen) EXPECT_GT(made, v);
        EXPECT_GT(clock.tick(c.wallMs, "a"), made);
    }
}

// A message with the last counter and a wall time in 2500 is refused, said so, and later
// edits of every panel still win everywhere; one with the last counter a minute ahead is
// taken, and the edit after it still wins.
TEST(PoisonedVersions, AVersionFarAheadIsRefusedAndACounterAtItsEndCarries) {
    MosquittoBroker broker;
    const std::int64_t now = wallClockNow();
    const Version far{16'725'225'600'000, kLastCounter, "panel-x"};  // 2500-01-01
    const Version close{now + 60'000, kLastCounter, "panel-y"};
    broker.publishRetained(
        {{switchDefinition("panel-x", 0, far).topic, switchDefinition("panel-x", 0, far).payload},
         {switchDefinition("panel-y", 2, close).topic,
          switchDefinition("panel-y", 2, close).payload}});
    const Panel a("panel-a", broker.address()), b("panel-b", broker.address());

    const PanelResult taken = a.run(kSwitchLevel + "errors\n");
    EXPECT_TRUE(taken.out.starts_with("Velkaro.ItemDefs(12).Pass = 2\n")) << taken.out;
    EXPECT_NE(taken.out.find("error = 20000 | The definition of sprungfehler (offset 0) from panel "
                             "panel-x is ignored: its version 2500-01-01 00:00:00.000 UTC #" +
                             std::to_string(kLastCounter) + " panel-x lies "),
              std::string::npos)
        << taken.out;

    // a's edit comes after y's in a's clock, b's after a's in b's.
    EXPECT_EQ(a.run(editPass(1) + "fleet-sync\n").status, 0);
    EXPECT_EQ(b.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 1\n");
    EXPECT_EQ(b.run(editPass(4) + "fleet-sync\n").status, 0);
    EXPECT_EQ(a.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 4\n");
    const Panel c("panel-c", broker.address());
    EXPECT_EQ(c.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 4\n");
}

// Edits made in this process, where the wall clock is the test's.
TEST(OwnVersions, AnEditInTheMillisecondOfOneSeenIsTheLaterOne) {
    MosquittoBroker broker;
    const std::int64_t now = wallClockNow();
    const auto z = switchDefinition("panel-z", 2, {now, 7, "panel-z"});
    broker.publishRetained({{z.topic, z.payload}});
    {
        PanelInProcess a(broker.address(), "panel-a", [now] { return now; });
        ASSERT_TRUE(a.link().sync(10000));
        a.switchLevelStored(4);
        ASSERT_TRUE(a.link().sync(10000));
    }
    const Panel b("panel-b", broker.address());
    EXPECT_EQ(b.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 4\n");
}

TEST(OwnVersions, AfterARestartAnEditIsLaterThanTheOnesTheLedgerHolds) {
    MosquittoBroker broker;
    const std::int64_t now = wallClockNow();
    const Panel b("panel-b", broker.address());
    PanelInProcess a(broker.address(), "panel-a", [now] { return now + 60'000; });
    ASSERT_TRUE(a.link().sync(10000));
    a.switchLevelStored(1);
    ASSERT_TRUE(a.link().sync(10000));
    EXPECT_EQ(b.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 1\n");

    // Started again with its clock a minute back, as after the machine's clock was set.
    a.restartLink([now] { return now; });
    ASSERT_TRUE(a.link().sync(10000));
    a.switchLevelStored(4);
    ASSERT_TRUE(a.link().sync(10000));
    EXPECT_EQ(b.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 4\n");
}

TEST(OwnVersions, TheAcknowledgementOfAnEditLeavesTheNextOnePending) {
    MosquittoBroker broker;
    PanelInProcess a(broker.address(), "panel-a");
    ASSERT_TRUE(a.link().sync(10000));
    // Two edits before the broker answered the first.
    a.switchLevelStored(1);
    a.switchLevelStored(4);
    EXPECT_EQ(a.client().unpublishedEdits(), 1u);
    ASSERT_TRUE(a.link().sync(10000));
    EXPECT_EQ(a.client().unpublishedEdits(), 0u);
    const Panel b("panel-b", broker.address());
    EXPECT_EQ(b.run(kSwitchLevel).out, "Velkaro.ItemDefs(12).Pass = 4\n");
}

// Another panel takes each of a panel's edits in turn as the one that replaces the edit it
// holds: two edits in its journal, none superseded.
TEST(OwnVersions, EachEditReplacesTheOneBeforeItWithoutASupersededRow) {
    MosquittoBroker broker;
    const Panel a("panel-a", broker.address()), b("panel-b", broker.address());
    for (int pass : {1, 4}) {
        ASSERT_EQ(a.run(editPass(pass) + "fleet-sync\n").status, 0);
        EXPECT_EQ(b.run(kSwitchLevel).out,
                  "Velkaro.ItemDefs(12).Pass = " + std::to_string(pass) + "\n");
    }
    EXPECT_EQ(b.journal(),
              "definition | sprungfehler | Min 0, Max 1, Pass 3 | Min 0, Max 1, Pass 1 | panel-a\n"
              "definition | sprungfehler | Min 0, Max 1, Pass 1 | Min 0, Max 1, Pass 4 | "
              "panel-a\n");
}

}  // namespace
}  // namespace velkaro::testing
