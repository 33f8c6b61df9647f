// SPDX-License-Identifier: MIT
// The engineer's view of the machine: the device, its state as it changes, the last error.

#include "app/views/machine_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "../support/modbus_machine.h"
#include "runtime/modbus/modbus_machine.h"

namespace velkaro::testing {
namespace {

using runtime::machine::Link;

TEST(MachineView, ShowsTheDeviceItsStateAndTheLastErrorAsTheyChange) {
    ModbusMachineProcess server(R"({"holding": {"0": 5}})");
    runtime::machine::MachineSettings settings;
    settings.name = "Press 4";
    settings.address = "127.0.0.1";
    settings.port = server.port();
    settings.timeoutMs = 300;
    settings.pollIntervalMs = 50;
    auto machine = runtime::machine::connectModbusMachine(
        settings, {runtime::machine::parseBinding("level", "holding 0"),
                   runtime::machine::parseBinding("missing", "holding 1")});
    ASSERT_TRUE(machine->waitFor(Link::Connected, std::chrono::seconds(5)));
    app::MachineView view(*machine);
    const QString device =
        "Device: Press 4 (127.0.0.1:" + QString::number(server.port()) + ", unit 1)";
    QStringList lines = view.shownText().split('\n');
    EXPECT_EQ(lines[0], device);
    EXPECT_TRUE(lines[1].startsWith("State: connected since ")) << lines[1].toStdString();
    // The block of both was refused, and the missing register alone again at once.
    EXPECT_TRUE(
        lines[2].endsWith("reading holding register 1: Modbus exception 2 (illegal data address)"))
        << lines[2].toStdString();

    server.stop();
    ASSERT_TRUE(machine->waitFor(Link::Unreachable, std::chrono::seconds(5)));
    QTest::qWait(600);  // the view looks again every half second
    lines = view.shownText().split('\n');
    EXPECT_EQ(lines[0], device);
    EXPECT_TRUE(lines[1].startsWith("State: not reachable since ")) << lines[1].toStdString();
    if (const char* shot = std::getenv("VELKARO_MACHINE_VIEW_PNG")) view.grab().save(shot);
}

}  // namespace
}  // namespace velkaro::testing
