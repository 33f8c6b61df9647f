// SPDX-License-Identifier: MIT
// The panel's ledger of the line: a damaged one is set aside, without overwriting one set
// aside before, and reported, and the panel goes on sharing with a new one.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace velkaro::testing
