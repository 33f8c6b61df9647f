// SPDX-License-Identifier: MIT
// The engineer's view of the line, on a page in this process that shares its definitions
// with a second panel.

#include "app/views/fleet_view.h"

#include <gtest/gtest.h>

#include <QTableWidget>

#include "app/hosting/fleet_link.h"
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

    // Not looking at the line, the panel does not follow the others' presence.
    ASSERT_EQ(link->client().panels().size(), 1u);
    {
        app::FleetView view(link->client());
        ASSERT_TRUE(link->sync(10000));
        view.refresh();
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
    }
    // Once the view is closed (and the broker has heard so), press-2 coming and going
    // reaches press-1 no more.
    ASSERT_TRUE(link->sync(10000));
    const std::size_t sent = broker.topicsSentTo("velkaro-press-1").size();
    ASSERT_EQ(other.run("fleet-sync\n").status, 0);
    ASSERT_TRUE(link->sync(10000));
    EXPECT_EQ(link->client().panels().size(), 1u);
    const std::vector<std::string> topics = broker.topicsSentTo("velkaro-press-1");
    EXPECT_EQ(std::vector(topics.begin() + static_cast<std::ptrdiff_t>(sent), topics.end()),
              std::vector<std::string>{"velkaro/TX400/press-1/sync"});
    // An edit press-1 takes while it runs shows in its presence, as the others see the line.
    ASSERT_EQ(other.run(editPass(4) + "fleet-sync\n").status, 0);
    ASSERT_TRUE(link->sync(10000));
    EXPECT_EQ(host.page().ItemDefs.at(12).Pass, 4);
    const std::string line = other.run("fleet\n").out;
    const std::string own = "fleet panel = press-2 | online | ";
    const std::size_t at = line.find(own);
    ASSERT_NE(at, std::string::npos) << line;
    const std::string version = line.substr(at + own.size(), line.find('\n', at) - at - own.size());
    EXPECT_NE(line.find("fleet panel = press-1 | online | " + version + "\n"), std::string::npos)
        << line;
    host.terminate();
}

}  // namespace
}  // namespace velkaro::testing
