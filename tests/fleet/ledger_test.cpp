// SPDX-License-Identifier: MIT
// The panel's ledger of the line: a damaged one is set aside, without overwriting one set
// aside before, and reported, and the panel goes on sharing with a new one; one read again
// orders the next edit after every version it holds.

#include "runtime/fleet/ledger.h"

#include <gtest/gtest.h>

#include <functional>

#include "line.h"
#include "mosquitto_broker.h"

namespace velkaro::testing {
namespace {

TEST(FleetLedger, ADamagedLedgerIsSetAsideAndReportedAndSharingGoesOn) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& ledger)> damage;
    } cases[] = {
        {"no database", [](const auto& ledger) { writeFile(ledger, "no database at all"); }},
        {"a row that holds no edit",
         [](const auto& ledger) {
             runSql(ledger, "UPDATE definitions SET winner = '{\"machineType\":1}'");
         }},
    };
    MosquittoBroker broker;
    const Panel a("panel-a", broker.address()), b("panel-b", broker.address());
    const std::filesystem::path ledger = a.root() / "state/fleet-ledger.db";
    int pass = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(a.run(editPass(++pass) + "fleet-sync\n").status, 0);
        c.damage(ledger);
        const std::string damaged = readFile(ledger);
        const PanelResult run = a.run(editPass(++pass) + "fleet-sync\nfleet\nerrors\n");
        EXPECT_TRUE(run.out.starts_with("fleet = online\nfleet unpublished = 0\n")) << run.out;
        // The presence the panel left under its old ledger is its own.
        EXPECT_EQ(run.out.find("Another connection uses this panel's identity"), std::string::npos)
            << run.out;
        const std::string aside = ledger.string() + ".damaged-" + std::to_string(pass / 2);
        const std::size_t report = run.out.find("error = 20000 | The fleet's ledger " +
                                                ledger.string() + " was damaged (");
        ASSERT_NE(report, std::string::npos) << run.out;
        EXPECT_NE(run.out.find("); it is set aside as " + aside +
                                   " and the panel learns the line "
                                   "anew | Velkaro.Fleet",
                               report),
                  std::string::npos)
            << run.out;
        // What was set aside is as it was, and one set aside before is kept.
        EXPECT_EQ(readFile(aside), damaged);
        EXPECT_EQ(b.run(kSwitchLevel).out,
                  "Velkaro.ItemDefs(12).Pass = " + std::to_string(pass) + "\n");
    }
    EXPECT_TRUE(std::filesystem::exists(ledger.string() + ".damaged-1"));
}

// A ledger read again orders the next edit after every version it holds: the winner, the
// panel's own edit, and what it saw of each panel, even when the machine's clock went back.
TEST(FleetLedger, AnEditAfterARestartIsLaterThanEveryVersionTheLedgerHolds) {
    using runtime::fleet::Ledger;
    using runtime::fleet::Version;
    const std::int64_t t = 1'798'245'667'120;
    const Version held{t + 5000, 3, "panel-z"};
    const auto edit = [&] {
        std::string reason;
        return *runtime::fleet::decodeDefinition(switchDefinition("panel-z", 2, held).payload,
                                                 reason);
    };
    const struct {
        const char* name;
        std::function<void(Ledger&)> hold;
    } cases[] = {
        {"the winner",
         [&](Ledger& l) {
             l.change({kSetting, 0}).winner = edit();
         }},
        {"its own edit",
         [&](Ledger& l) {
             l.change({kSetting, 0}).own = edit();
         }},
        {"a version seen",
         [&](Ledger& l) {
             l.see({kSetting, 0}, held);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = (dir.path() / "fleet-ledger.db").string();
        {
            Ledger ledger(path);
            c.hold(ledger);
            ledger.save();
        }
        Ledger again(path);
        EXPECT_EQ(again.clock().tick(t, "panel-a"), (Version{t + 5000, 4, "panel-a"}));
    }
}

}  // namespace
}  // namespace velkaro::testing
