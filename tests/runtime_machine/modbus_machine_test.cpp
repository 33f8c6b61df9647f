// SPDX-License-Identifier: MIT
// Bound variables against a real, independent Modbus TCP server (pymodbus, the simulated
// machine of the examples), read back and changed from outside with mbpoll.

#include "../support/modbus_machine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "base/failure.h"
#include "runtime/machine/machine.h"
#include "runtime/machine/process_variables.h"
#include "runtime/modbus/modbus_machine.h"

namespace velkaro::runtime::machine {
namespace {

using namespace std::chrono_literals;
using testing::ModbusMachineProcess;
using Clock = std::chrono::steady_clock;

const char* kRegisters = R"({
    "coils": {"0": true, "1": false},
    "discrete": {"0": true},
    "input": {"0": 65534, "1": 1, "2": 2},
    "holding": {"0": 5, "1": 65535, "2": 0, "3": 0, "4": 0, "5": 0, "6": 0, "7": 0, "8": 8,
                "10": 1, "11": 2}
})";

MachineSettings settingsFor(int port, WordOrder order = WordOrder::HighFirst, int timeoutMs = 500) {
    MachineSettings s;
    s.name = "Test press";
    s.address = "127.0.0.1";
    s.port = port;
    s.timeoutMs = timeoutMs;
    s.pollIntervalMs = 50;
    s.wordOrder = order;
    return s;
}

// The machine with its bound variables reached as the page reaches them, by name through
// the process-variable service.
struct BoundMachine {
    std::unique_ptr<Machine> machine;
    VariableStore store;
    ProcessVariables variables{store, nullptr, machine.get()};

    Variant read(const std::string& name) { return variables.read(name); }
    void write(const std::string& name, const Variant& value) { variables.write(name, value); }
    MachineState state() const { return machine->state(); }
    bool waitFor(Link link, std::chrono::milliseconds limit) {
        return machine->waitFor(link, limit);
    }
};

std::unique_ptr<BoundMachine> connect(
    const MachineSettings& settings,
    std::initializer_list<std::pair<const char*, const char*>> lines) {
    std::vector<Binding> all;
    for (const auto& [name, text] : lines) all.push_back(parseBinding(name, text));
    return std::unique_ptr<BoundMachine>(new BoundMachine{connectModbusMachine(settings, all)});
}

// The failure `action` throws; a failure of the test when it throws none.
Failure failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure";
    return Failure(0, "");
}

// Reads until the machine has answered since `machine` last changed, at most 5 s.
Variant readAnswered(BoundMachine& machine, const std::string& variable) {
    const auto deadline = Clock::now() + 5s;
    for (;;) {
        try {
            return machine.read(variable);
        } catch (const Failure&) {
            if (Clock::now() > deadline) throw;
            std::this_thread::sleep_for(20ms);
        }
    }
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(ModbusMachineTest, ReadsEveryKindAndType) {
    ModbusMachineProcess server(kRegisters);
    auto machine = connect(settingsFor(server.port()), {{"coil", "coil 0"},
                                                        {"discrete", "discrete 0"},
                                                        {"input", "input 0 int16"},
                                                        {"uint16", "holding 1 uint16"},
                                                        {"level", "holding 0"},
                                                        {"bit", "holding 0 bit 2"},
                                                        {"int32", "input 1 int32"},
                                                        {"uint32", "holding 10 uint32"},
                                                        {"noBit", "holding 8 bit 0"}});
    EXPECT_EQ(machine->read("coil"), Variant(true));
    EXPECT_EQ(machine->read("discrete"), Variant(true));
    EXPECT_EQ(machine->read("input"), Variant(std::int16_t{-2}));
    EXPECT_EQ(machine->read("uint16"), Variant(std::int32_t{65535}));
    EXPECT_EQ(machine->read("level"), Variant(std::int16_t{5}));
    EXPECT_EQ(machine->read("bit"), Variant(true));  // 5 is 0b101
    EXPECT_EQ(machine->read("noBit"), Variant(false));
    EXPECT_EQ(machine->read("int32"), Variant(std::int32_t{65538}));
    EXPECT_EQ(machine->read("uint32"), Variant(65538.0));
    EXPECT_EQ(machine->state().link, Link::Connected);
    EXPECT_EQ(machine->state().device,
              "Test press (127.0.0.1:" + std::to_string(server.port()) + ", unit 1)");
    // A value another client changes is read with the next poll.
    server.put("4", 0, "3");
    const auto deadline = Clock::now() + 5s;
    while (machine->read("level") != Variant(std::int16_t{3}) && Clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(machine->read("level"), Variant(std::int16_t{3}));
}

TEST(ModbusMachineTest, WritesEveryWritableKindAndTypeInEitherWordOrder) {
    for (WordOrder order : {WordOrder::HighFirst, WordOrder::LowFirst}) {
        const bool highFirst = order == WordOrder::HighFirst;
        SCOPED_TRACE(highFirst ? "high word first" : "low word first");
        ModbusMachineProcess server(kRegisters);
        auto machine = connect(settingsFor(server.port(), order), {{"coil", "coil 1"},
                                                                   {"int16", "holding 0"},
                                                                   {"uint16", "holding 1 uint16"},
                                                                   {"int32", "holding 2 int32"},
                                                                   {"float32", "holding 4 float32"},
                                                                   {"uint32", "holding 6 uint32"},
                                                                   {"bit", "holding 8 bit 0"}});
        machine->write("coil", Variant(true));
        machine->write("int16", Variant(std::int16_t{-5}));
        machine->write("uint16", Variant(std::int32_t{40000}));
        machine->write("int32", Variant(std::int32_t{-100000}));
        machine->write("float32", Variant(2.5));
        machine->write("uint32", Variant(3000000000.0));
        machine->write("bit", Variant(true));
        EXPECT_EQ(server.poll("0", 1), std::vector<std::string>{"1"});
        EXPECT_EQ(server.poll("4", 0, 2),
                  (std::vector<std::string>{"65531 (-5)", "40000 (-25536)"}));
        EXPECT_EQ(server.poll("4:int", 2, 1, highFirst), std::vector<std::string>{"-100000"});
        EXPECT_EQ(server.poll("4:float", 4, 1, highFirst), std::vector<std::string>{"2.5"});
        EXPECT_EQ(server.poll("4:hex", 6, 2), highFirst
                                                  ? (std::vector<std::string>{"0xB2D0", "0x5E00"})
                                                  : (std::vector<std::string>{"0x5E00", "0xB2D0"}));
        EXPECT_EQ(server.poll("4", 8), std::vector<std::string>{"9"});  // 8 with bit 0 set
        // What was written reads back at once, before the next poll.
        EXPECT_EQ(machine->read("int32"), Variant(std::int32_t{-100000}));
        EXPECT_EQ(machine->read("float32"), Variant(2.5f));
        EXPECT_EQ(machine->read("bit"), Variant(true));
        machine->write("bit", Variant(false));
        EXPECT_EQ(server.poll("4", 8), std::vector<std::string>{"8"});
    }
}

TEST(ModbusMachineTest, AValueOutOfRangeOrForAReadOnlyRegisterIsRefusedAndNothingSent) {
    ModbusMachineProcess server(kRegisters);
    auto machine = connect(settingsFor(server.port()),
                           {{"Ch-1.intern<.passwort>", "holding 0 uint16"}, {"input", "input 0"}});
    const Failure overflow =
        failureOf([&] { machine->write("Ch-1.intern<.passwort>", Variant(std::int32_t{70000})); });
    EXPECT_EQ(overflow.number, 6);
    EXPECT_EQ(overflow.description,
              "Variable 'Ch-1.intern<.passwort>' (holding register 0 (uint16)) of machine 'Test "
              "press (127.0.0.1:" +
                  std::to_string(server.port()) + ", unit 1)': '70000' does not fit (Overflow)");
    EXPECT_EQ(overflow.source, "VisiWin.Variables");
    EXPECT_EQ(failureOf([&] {
                  machine->write("Ch-1.intern<.passwort>", Variant(std::int16_t{-1}));
              }).number,
              6);
    EXPECT_EQ(server.poll("4", 0), std::vector<std::string>{"5"});
    const Failure readOnly = failureOf([&] { machine->write("input", Variant(std::int16_t{1})); });
    EXPECT_EQ(readOnly.number, kReadOnly);
    EXPECT_NE(readOnly.description.find("(input register 0 (int16)) of machine 'Test press"),
              std::string::npos);
    EXPECT_NE(readOnly.description.find("': it is read-only"), std::string::npos);
}

TEST(ModbusMachineTest, AnAddressTheMachineLacksFailsAloneWithItsException) {
    ModbusMachineProcess server(kRegisters);
    // Holding registers 8 and 9 would be read together; the machine has no 9.
    auto machine =
        connect(settingsFor(server.port()), {{"present", "holding 8"}, {"missing", "holding 9"}});
    const Failure refused = failureOf([&] { machine->read("missing"); });
    EXPECT_EQ(refused.number, kRefused);
    EXPECT_NE(refused.description.find(
                  "Variable 'missing' (holding register 9 (int16)) of machine 'Test press"),
              std::string::npos);
    EXPECT_NE(refused.description.find(": Modbus exception 2 (illegal data address)"),
              std::string::npos)
        << refused.description;
    EXPECT_EQ(readAnswered(*machine, "present"), Variant(std::int16_t{8}));
    EXPECT_EQ(failureOf([&] { machine->read("missing"); }).number, kRefused);
    EXPECT_EQ(failureOf([&] { machine->write("missing", Variant(std::int16_t{1})); }).number,
              kRefused);
    EXPECT_NE(machine->state().lastError.find("writing holding register 9: Modbus exception 2"),
              std::string::npos)
        << machine->state().lastError;
}

TEST(ModbusMachineTest, AMachineSlowerThanTheTimeoutFailsInTimeAndNeverHangs) {
    ModbusMachineProcess server(kRegisters, 700);
    const auto start = Clock::now();
    auto machine =
        connect(settingsFor(server.port(), WordOrder::HighFirst, 200), {{"level", "holding 0"}});
    // The first read waits one timeout; the request itself times out a moment later.
    Failure late = failureOf([&] { machine->read("level"); });
    while (late.number == kNoFreshValue && secondsSince(start) < 1.0) {
        std::this_thread::sleep_for(20ms);
        late = failureOf([&] { machine->read("level"); });
    }
    EXPECT_LT(secondsSince(start), 1.0);
    EXPECT_EQ(late.number, kNoAnswer);
    EXPECT_NE(late.description.find(": no answer within 200 ms"), std::string::npos)
        << late.description;
    // A write after a request went unanswered fails at once instead of waiting again.
    std::this_thread::sleep_for(300ms);
    const auto writing = Clock::now();
    EXPECT_EQ(failureOf([&] { machine->write("level", Variant(std::int16_t{1})); }).number,
              kNoAnswer);
    EXPECT_LT(secondsSince(writing), 0.5);
    EXPECT_EQ(machine->state().link, Link::Connected);
}

TEST(ModbusMachineTest, AMachineStoppedMidRunIsReportedAndReadAgainOnceItIsBack) {
    ModbusMachineProcess server(kRegisters);
    auto machine = connect(settingsFor(server.port()), {{"level", "holding 0"}});
    EXPECT_EQ(machine->read("level"), Variant(std::int16_t{5}));
    server.stop();
    ASSERT_TRUE(machine->waitFor(Link::Unreachable, 5s));
    const auto reading = Clock::now();
    const Failure gone = failureOf([&] { machine->read("level"); });
    const Failure notSent = failureOf([&] { machine->write("level", Variant(std::int16_t{1})); });
    EXPECT_LT(secondsSince(reading), 0.1);
    EXPECT_EQ(gone.number, kNotReachable);
    EXPECT_NE(gone.description.find("of machine 'Test press (127.0.0.1:"), std::string::npos);
    EXPECT_NE(gone.description.find(": not reachable since "), std::string::npos)
        << gone.description;
    EXPECT_EQ(notSent.number, kNotReachable);
    EXPECT_EQ(machine->state().link, Link::Unreachable);
    EXPECT_FALSE(machine->state().reason.empty());

    server.start();
    ASSERT_TRUE(machine->waitFor(Link::Connected, 10s));
    EXPECT_EQ(readAnswered(*machine, "level"), Variant(std::int16_t{5}));
    machine->write("level", Variant(std::int16_t{2}));
    EXPECT_EQ(server.poll("4", 0), std::vector<std::string>{"2"});
}

TEST(ModbusMachineTest, NoMachineAtTheAddressIsReportedAfterOneTimeoutAtMost) {
    int port;
    {
        ModbusMachineProcess gone(kRegisters);
        port = gone.port();
    }
    const auto start = Clock::now();
    auto machine = connect(settingsFor(port), {{"level", "holding 0"}});
    EXPECT_EQ(failureOf([&] { machine->read("level"); }).number, kNotReachable);
    EXPECT_LT(secondsSince(start), 0.6);
    EXPECT_EQ(machine->state().link, Link::Unreachable);
}

}  // namespace
}  // namespace velkaro::runtime::machine
