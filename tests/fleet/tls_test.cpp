// SPDX-License-Identifier: MIT
// A broker that speaks only TLS: a panel that trusts its authority shares its edit, one that
// trusts another authority is refused, and says why.

#include <gtest/gtest.h>

#include "line.h"
#include "mosquitto_broker.h"

namespace velkaro::testing {
namespace {

TEST(FleetTls, APanelTrustingTheBrokersAuthorityConnectsAndOneTrustingAnotherIsRefused) {
    MosquittoBroker broker({.tls = true});
    TempDir elsewhere;
    const std::string otherAuthority = makeAuthority(elsewhere.path(), "Another authority");

    DemoProjectCopy trusting, mistrusting;
    const PanelResult shared =
        joinLine(trusting, broker.address(), "panel-a", "CaFile=" + broker.caFile() + "\n")
            .run(editPass(1) + "fleet-sync\nfleet\nerrors\n");
    EXPECT_EQ(shared.status, 0) << shared.err;
    EXPECT_TRUE(shared.out.starts_with("fleet = online\nfleet unpublished = 0\n")) << shared.out;

    const PanelResult refused =
        joinLine(mistrusting, broker.address(), "panel-b", "CaFile=" + otherAuthority + "\n")
            .run("create\nshow\nfleet-sync 5000\nprint Velkaro.ItemDefs(12).Pass\nfleet\nerrors\n");
    EXPECT_EQ(refused.status, 0) << refused.err;
    // The page goes on; the refusal is the link's state and one error report.
    const std::string reason = "The TLS connection to the broker " + broker.address() +
                               " failed: certificate verify failed";
    EXPECT_EQ(refused.out, "Velkaro.ItemDefs(12).Pass = 3\nfleet = offline: " + reason +
                               "\nfleet unpublished = 0\nfleet panel = panel-b | offline | \n"
                               "error = 20000 | " +
                               reason +
                               " | Velkaro.Fleet | ###U:### ###B:false### ###F:0###Fleet | true\n");
}

}  // namespace
}  // namespace velkaro::testing
