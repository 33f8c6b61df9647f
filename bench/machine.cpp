// SPDX-License-Identifier: MIT
// Variables bound to the machine (the simulated machine of the examples, a pymodbus server
// started for the run): a read served from the poll cache beside a read of the in-memory
// store; one bound write, its echo checked, beside the same write with QModbusTcpClient;
// OK with every variable the page writes bound beside the bare work (the two durable file
// replacements and the same registers written in one request with QModbusTcpClient
// directly); and the processor time of polling 100 registers every 250 ms.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QEventLoop>
#include <QModbusDataUnit>
#include <QModbusReply>
#include <QModbusTcpClient>
#include <QTimer>
#include <QVariant>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "../tests/support/modbus_machine.h"
#include "app/hosting/panel_host.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"
#include "runtime/modbus/modbus_machine.h"
#include "support/demo_project_copy.h"
#include "support/durable_replacement.h"

namespace {

namespace fs = std::filesystem;
using namespace velkaro;
using bench::replaceDurably;
using testing::ModbusMachineProcess;

// The variables that OK writes, bound to holding registers 0 to 8 in this order.
const char* const kWritten[] = {
    "Ch-1.param_client<.sprache>",
    "Ch-1.param_client<.arabisch>",
    "Ch-1.param_client<.hsprache>",
    "Ch-1.param_client<.hintergrundgrafik>",
    "Ch-1.param_client<.sprachwiederholung>",
    "Ch-1.param_client<.sprachausgabe>",
    "Ch-1.param_client<.formatdatum>",
    "parameter<.liniendis_grou>",
    "Ch-1.int_linie<.li_b_sprung>",
};
const char* kRegisters = R"({"holding": {"0": 1031, "1": 0, "2": 1033, "3": 0, "4": 0, "5": 0,
                                         "6": 0, "7": 0, "8": 1, "9": 5}})";

// A copy of the demo project whose written variables are bound to the machine at `port`.
struct BoundProject {
    explicit BoundProject(int port) {
        std::ofstream ini(copy.project() / "velkaro-project.ini", std::ios::app);
        ini << "[Machine]\nAddress=127.0.0.1\nPort=" << port << "\nTimeout=1000\nPollInterval=250\n"
            << "[Bindings]\nCh-1.intern<.passwort>=holding 9\n";
        for (int i = 0; i < 9; ++i) ini << kWritten[i] << "=holding " << i << "\n";
    }

    runtime::EnvironmentOptions options() const {
        runtime::EnvironmentOptions o;
        o.projectDir = copy.project().string();
        o.driveC = copy.driveC().string();
        return o;
    }
    bench::DemoProjectCopy copy;
};

// One simulated machine for the whole program.
ModbusMachineProcess& server() {
    static ModbusMachineProcess machine(kRegisters);
    return machine;
}

void BoundRead_Ours(benchmark::State& state) {
    state.SetLabel("cpu <= 1.5 x");
    BoundProject project(server().port());
    runtime::Environment environment(project.options());
    runtime::ProcessVariables& variables = environment.processVariables();
    if (!environment.machine()->waitFor(runtime::machine::Link::Connected, std::chrono::seconds(5)))
        state.SkipWithError("the machine does not answer");
    for (auto _ : state) benchmark::DoNotOptimize(variables.read("Ch-1.intern<.passwort>"));
}
BENCHMARK(BoundRead_Ours);

void BoundRead_Vs_StoreRead(benchmark::State& state) {
    runtime::VariableStore store;
    store.write("Ch-1.intern<.passwort>", Variant(std::int16_t{5}));
    for (const char* name : kWritten) store.write(name, Variant(std::int16_t{0}));
    for (auto _ : state) benchmark::DoNotOptimize(store.read("Ch-1.intern<.passwort>"));
}
BENCHMARK(BoundRead_Vs_StoreRead);

// Connects Qt's own client to the machine, running `loop` until it is connected.
void connectToServer(QModbusTcpClient& client, QEventLoop& loop) {
    client.setConnectionParameter(QModbusDevice::NetworkAddressParameter, QString("127.0.0.1"));
    client.setConnectionParameter(QModbusDevice::NetworkPortParameter, server().port());
    QObject::connect(&client, &QModbusDevice::stateChanged, &loop, [&](auto s) {
        if (s == QModbusDevice::ConnectedState) loop.quit();
    });
    client.connectDevice();
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

// One bound write, sent and its echo waited for, beside the same write with Qt's own
// Modbus TCP client.
void BoundWrite_Ours(benchmark::State& state) {
    state.SetLabel("real <= 1.5 x");
    BoundProject project(server().port());
    runtime::Environment environment(project.options());
    runtime::ProcessVariables& variables = environment.processVariables();
    if (!environment.machine()->waitFor(runtime::machine::Link::Connected, std::chrono::seconds(5)))
        state.SkipWithError("the machine does not answer");
    std::int16_t value = 0;
    for (auto _ : state) variables.write(kWritten[8], Variant(value ^= 1));
}
BENCHMARK(BoundWrite_Ours)->Unit(benchmark::kMicrosecond);

void BoundWrite_Vs_QtClient(benchmark::State& state) {
    QModbusTcpClient client;
    QEventLoop loop;
    connectToServer(client, loop);
    quint16 value = 0;
    for (auto _ : state) {
        QModbusReply* reply = client.sendWriteRequest(
            QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 8, QList<quint16>{value ^= 1}), 1);
        if (!reply) {
            state.SkipWithError("no connection");
            break;
        }
        QObject::connect(reply, &QModbusReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
    }
}
BENCHMARK(BoundWrite_Vs_QtClient)->Unit(benchmark::kMicrosecond);

// OK on the shown page, every variable it writes bound: each is sent and waited for.
void OkToIdleBound_Ours(benchmark::State& state) {
    state.SetLabel("real <= 1.5 x");
    BoundProject project(server().port());
    runtime::Environment environment(project.options());
    host::PlatformScope scope(environment.services());
    app::PanelHost host(environment);
    host.create();
    host.show();
    environment.takeErrors();
    for (auto _ : state) {
        state.PauseTiming();
        host.driver().click("Schalter(11)");
        state.ResumeTiming();
        host.driver().clickFooterKey(10);
        if (host.page().Geaendert || !environment.takeErrors().empty()) {
            state.SkipWithError("OK did not apply cleanly");
            break;
        }
    }
}
BENCHMARK(OkToIdleBound_Ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The bare work: both files replaced durably and the nine registers in one request.
void OkToIdleBound_Vs_FilesAndOneRequest(benchmark::State& state) {
    BoundProject project(server().port());
    const fs::path presets = project.copy.driveC() / "MorvekPresets.ini";
    const fs::path projectIni = project.copy.project() / "Parameter" / "Program.ini";
    const std::string presetsBytes(1024, 'x'), projectBytes(fs::file_size(projectIni), 'x');
    QModbusTcpClient client;
    QEventLoop loop;
    connectToServer(client, loop);
    const QList<quint16> values = {1031, 0, 1033, 0, 0, 0, 0, 0, 1};
    for (auto _ : state) {
        replaceDurably(presets, presetsBytes);
        replaceDurably(projectIni, projectBytes);
        QModbusReply* reply = client.sendWriteRequest(
            QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 0, values), 1);
        if (!reply) {
            state.SkipWithError("no connection");
            break;
        }
        QObject::connect(reply, &QModbusReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
    }
}
BENCHMARK(OkToIdleBound_Vs_FilesAndOneRequest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// 100 bound registers polled every 250 ms for 10 s while the UI thread sleeps: the
// process's processor time over the wall time, in per cent of one core.
void Polling100Registers_Ours(benchmark::State& state) {
    state.SetLabel("core_percent <= 0.5 %");
    runtime::machine::MachineSettings settings;
    settings.address = "127.0.0.1";
    std::string registers = R"({"input": {)";
    for (int a = 0; a < 100; ++a)
        registers += (a ? ", \"" : "\"") + std::to_string(a) + "\": " + std::to_string(a);
    static ModbusMachineProcess machine(registers + "}}");
    settings.port = machine.port();
    settings.pollIntervalMs = 250;
    std::vector<runtime::machine::Binding> bindings;
    for (int a = 0; a < 100; ++a)
        bindings.push_back(
            runtime::machine::parseBinding("v" + std::to_string(a), "input " + std::to_string(a)));
    auto bound = runtime::machine::connectModbusMachine(settings, bindings);
    bound->waitFor(runtime::machine::Link::Connected, std::chrono::seconds(5));
    double percent = 0;
    for (auto _ : state) {
        const double cpu = processSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        percent = (processSeconds() - cpu) / wall * 100;
    }
    if (bound->state().link != runtime::machine::Link::Connected) state.SkipWithError("not polled");
    state.counters["core_percent"] = percent;
}
BENCHMARK(Polling100Registers_Ours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
