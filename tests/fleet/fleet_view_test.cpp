// SPDX-License-Identifier: MIT
// The engineer's view of the line, on a page in this process that shares its definitions
// with a second panel.

#include "app/fleet_view.h"

#include <gtest/gtest.h>

#include <QTableWidget>

#include "app/fleet_link.h"
#include "line.h"
#include "mosquitto_broker.h"

namespace velkaro::testing {
namespace {

TEST(FleetView, ListsTheLinesPanelsWithTheirStateAndVersion) {
    MosquittoBroker broker;
    DemoProjectCopy other, demo;
    ASSERT_EQ(joinLine(other, broker.address(), "press-2").run(editPass(2) + "fleet-sync\n").status,
              0);
    joinLine(demo, broker.address(), "press-1");
    runtime::EnvironmentOptions options;
    options.projectDir = demo.project().string();
    options.stateDir = (demo.root() / "state").string();
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    app::PanelHost host(environment);
    host.create();
    host.show();
    auto link = app::FleetLink::startFor(environment, host);
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->sync(10000));
    EXPECT_EQ(host.page().ItemDefs.at(12).Pass, 2);

    app::FleetView view(link->client());
    const auto* table = view.findChild<QTableWidget*>();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), "press-1");
    EXPECT_EQ(table->item(0, 1)->text(), "online");
    EXPECT_EQ(table->item(1, 0)->text(), "press-2");
    EXPECT_EQ(table->item(1, 1)->text(), "offline");
    EXPECT_TRUE(table->item(1, 2)->text().endsWith(" #0 press-2"))
        << table->item(1, 2)->text().toStdString();
    EXPECT_EQ(table->item(0, 2)->text(), table->item(1, 2)->text());
    if (const char* shots = std::getenv("VELKARO_SCREENSHOTS"))
        view.grab().save(QString(shots) + "/fleet-view.png");
    host.terminate();
}

}  // namespace
}  // namespace velkaro::testing
