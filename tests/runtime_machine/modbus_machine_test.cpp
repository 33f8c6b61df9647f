// SPDX-License-Identifier: MIT
// Bound variables against a real, independent Modbus server (pymodbus, the simulated
// machine of the examples), over TCP and over a serial line (Modbus RTU on a
// pseudo-terminal pair made by socat), read back and changed from outside with mbpoll.

#include "../support/modbus_machine.h"

#include <gtest/gtest.h>

#include "bound_machine.h"

namespace velkaro::runtime::machine {
namespace {

using testing::MachineLine;
using testing::ModbusMachineProcess;

// Initial registers by kind and address. Several values sit at an edge: 65534 is -2 as an int16,
// 65535 is the largest uint16, and the pairs 1, 2 make 65538 as one 32-bit value. Holding
// registers 8 and 9 differ from each other, so a mix-up of neighbours shows.
const char* kRegisters = R"({
    "coils": {"0": true, "1": false},
    "discrete": {"0": true},
    "input": {"0": 65534, "1": 1, "2": 2},
    "holding": {"0": 5, "1": 65535, "2": 0, "3": 0, "4": 0, "5": 0, "6": 0, "7": 0, "8": 8,
                "9": 10, "10": 1, "11": 2}
})";

// The machine's settings for `server` on its line.
MachineSettings settingsFor(const ModbusMachineProcess& server, MachineLine line,
                            WordOrder order = WordOrder::HighFirst, int timeoutMs = 500) {
    // The TCP settings serve as the base for both lines; the serial branch replaces only what
    // differs and keeps the timeout and word order.
    MachineSettings s = tcpSettings(server.port(), timeoutMs);
    s.wordOrder = order;
    if (line == MachineLine::Serial) {
        s.protocol = Protocol::Rtu;
        s.address.clear();
        s.serial.device = server.device();
        // No parity, matching the 8N1 that the serial device description is expected to show.
        s.serial.parity = Parity::None;
    }
    return s;
}

// The binding tests, over TCP and over a serial line.
class BindingTest : public ::testing::TestWithParam<MachineLine> {};

// Reads each kind of register and the 16-bit, 32-bit and single-bit forms, then checks that
// polling goes on after the first values.
TEST_P(BindingTest, ReadsEveryKindAndType) {
    // The second argument delays the server's answers, in milliseconds; 0 answers at once.
    ModbusMachineProcess server(kRegisters, 0, GetParam());
    auto machine = connect(settingsFor(server, GetParam()), {{"coil", "coil 0"},
                                                             {"discrete", "discrete 0"},
                                                             {"input", "input 0 int16"},
                                                             {"uint16", "holding 1 uint16"},
                                                             {"level", "holding 0"},
                                                             {"bit", "holding 0 bit 2"},
                                                             {"int32", "input 1 int32"},
                                                             {"uint32", "holding 10 uint32"},
                                                             {"noBit", "holding 8 bit 0"}});
    // There is no wait before this read: a first read itself waits, up to the timeout, for an
    // answer.
    EXPECT_EQ(machine->read("coil"), Variant(true));
    EXPECT_EQ(machine->read("discrete"), Variant(true));
    EXPECT_EQ(machine->read("input"), Variant(std::int16_t{-2}));
    // An unsigned 16-bit value arrives as a 32-bit integer, because 65535 does not fit a signed
    // 16-bit one.
    EXPECT_EQ(machine->read("uint16"), Variant(std::int32_t{65535}));
    // A holding register bound without a type is read as int16.
    EXPECT_EQ(machine->read("level"), Variant(std::int16_t{5}));
    EXPECT_EQ(machine->read("bit"), Variant(true));  // 5 is 0b101
    EXPECT_EQ(machine->read("noBit"), Variant(false));
    // The first register is the high word: 1 << 16 | 2 is 65538. The other order would give
    // 131073.
    EXPECT_EQ(machine->read("int32"), Variant(std::int32_t{65538}));
    // An unsigned 32-bit value arrives as a double, which holds the whole range exactly where a
    // signed 32-bit integer could not.
    EXPECT_EQ(machine->read("uint32"), Variant(65538.0));
    EXPECT_EQ(machine->state().link, Link::Connected);
    EXPECT_TRUE(machine->state().current);
    EXPECT_EQ(machine->state().device,
              GetParam() == MachineLine::Tcp
                  ? "Test press (127.0.0.1:" + std::to_string(server.port()) + ", unit 1)"
                  : "Test press (" + server.device() + " 19200 8N1, unit 1)");
    // A value another client changes is read with the next poll.
    server.put("4", 0, "3");
    const auto deadline = Clock::now() + 5s;
    // The change shows only after a later poll, so the read is repeated. The deadline ends the
    // loop if it never shows, and the check below then fails with the value last seen.
    while (machine->read("level") != Variant(std::int16_t{3}) && Clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(machine->read("level"), Variant(std::int16_t{3}));
}

// Writes through the bindings and checks the registers with a separate client, so that an encoding
// error made alike in writing and reading cannot cancel itself out.
TEST_P(BindingTest, WritesEveryWritableKindAndTypeInEitherWordOrder) {
    for (WordOrder order : {WordOrder::HighFirst, WordOrder::LowFirst}) {
        const bool highFirst = order == WordOrder::HighFirst;
        SCOPED_TRACE(highFirst ? "high word first" : "low word first");
        // A new server for each word order, so the second pass cannot succeed on values left by
        // the first.
        ModbusMachineProcess server(kRegisters, 0, GetParam());
        auto machine =
            connect(settingsFor(server, GetParam(), order), {{"coil", "coil 1"},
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
        // The outside client prints a register above 32767 unsigned, with its signed value in
        // brackets: -5 is stored as 65531, and 40000 reads as 40000 - 65536 = -25536.
        EXPECT_EQ(server.poll("4", 0, 2),
                  (std::vector<std::string>{"65531 (-5)", "40000 (-25536)"}));
        EXPECT_EQ(server.poll("4:int", 2, 1, highFirst), std::vector<std::string>{"-100000"});
        EXPECT_EQ(server.poll("4:float", 4, 1, highFirst), std::vector<std::string>{"2.5"});
        // Raw words show the order directly: 3000000000 is 0xB2D05E00, so 0xB2D0 comes first with
        // the high word first and second otherwise.
        EXPECT_EQ(server.poll("4:hex", 6, 2), highFirst
                                                  ? (std::vector<std::string>{"0xB2D0", "0x5E00"})
                                                  : (std::vector<std::string>{"0x5E00", "0xB2D0"}));
        EXPECT_EQ(server.poll("4", 8), std::vector<std::string>{"9"});  // 8 with bit 0 set
        // What was written reads back at once, before the next poll.
        EXPECT_EQ(machine->read("int32"), Variant(std::int32_t{-100000}));
        // The value was written as a double but reads back as a float, the type of the binding;
        // 2.5 is exact in both.
        EXPECT_EQ(machine->read("float32"), Variant(2.5f));
        EXPECT_EQ(machine->read("bit"), Variant(true));
        // Clearing is tested as well as setting: 9 must go back to 8, with bit 3 kept.
        machine->write("bit", Variant(false));
        EXPECT_EQ(server.poll("4", 8), std::vector<std::string>{"8"});
    }
}

TEST_P(BindingTest, ABitWriteChangesItsBitOnlyAndReadsRightAtOnce) {
    ModbusMachineProcess server(kRegisters, 0, GetParam());
    // A long poll interval: what is read after the write comes from the write, not a poll.
    MachineSettings settings = settingsFor(server, GetParam());
    settings.pollIntervalMs = 5000;
    // The bindings overlap on purpose: register 8 is read as a bit, as a word and as the high half
    // of a 32-bit value, with a neighbour on either side. One bit write must show in the first
    // three and in neither neighbour.
    auto machine = connect(settings, {{"bit", "holding 8 bit 0"},
                                      {"register", "holding 8 uint16"},
                                      {"before", "holding 7"},
                                      {"after", "holding 9"},
                                      {"across", "holding 8 int32"}});
    // The first poll must have been answered before the write; otherwise the reads below could get
    // their values from it.
    ASSERT_EQ(machine->read("register"), Variant(std::int32_t{8}));
    machine->write("bit", Variant(true));
    EXPECT_EQ(machine->read("bit"), Variant(true));
    EXPECT_EQ(machine->read("register"), Variant(std::int32_t{9}));
    EXPECT_EQ(machine->read("before"), Variant(std::int16_t{0}));
    EXPECT_EQ(machine->read("after"), Variant(std::int16_t{10}));
    // The high word comes from the write and the low word from the earlier poll: 9 << 16 | 10 is
    // 589834.
    EXPECT_EQ(machine->read("across"), Variant(std::int32_t{9 << 16 | 10}));
    // The machine itself agrees, so the values above were not merely changed on the client's side.
    EXPECT_EQ(server.poll("4", 7, 3), (std::vector<std::string>{"0", "9", "10"}));
}

// These writes fail by their value or by the kind of register. The messages must name the
// variable, register, type and machine.
TEST_P(BindingTest, AValueOutOfRangeOrForAReadOnlyRegisterIsRefusedAndNothingSent) {
    ModbusMachineProcess server(kRegisters, 0, GetParam());
    auto machine = connect(settingsFor(server, GetParam()),
                           {{"Ch-1.intern<.passwort>", "holding 0 uint16"}, {"input", "input 0"}});
    // 70000 is above the uint16 limit of 65535. The variable's name holds punctuation that must
    // appear in the message unchanged.
    const Failure overflow =
        failureOf([&] { machine->write("Ch-1.intern<.passwort>", Variant(std::int32_t{70000})); });
    EXPECT_EQ(overflow.number, 6);
    EXPECT_EQ(overflow.description,
              "Variable 'Ch-1.intern<.passwort>' (holding register 0 (uint16)) of machine '" +
                  machine->state().device + "': '70000' does not fit (Overflow)");
    EXPECT_EQ(overflow.source, "VisiWin.Variables");
    // A negative value is refused too, rather than wrapped round to 65535.
    EXPECT_EQ(failureOf([&] {
                  machine->write("Ch-1.intern<.passwort>", Variant(std::int16_t{-1}));
              }).number,
              6);
    // Still the initial 5, so neither refused value reached the machine.
    EXPECT_EQ(server.poll("4", 0), std::vector<std::string>{"5"});
    const Failure readOnly = failureOf([&] { machine->write("input", Variant(std::int16_t{1})); });
    EXPECT_EQ(readOnly.number, kReadOnly);
    EXPECT_NE(readOnly.description.find("(input register 0 (int16)) of machine 'Test press"),
              std::string::npos);
    EXPECT_NE(readOnly.description.find("': it is read-only"), std::string::npos);
}

TEST_P(BindingTest, AnAddressTheMachineLacksFailsAloneFromTheFirstRead) {
    // A map with gaps at 7 and 9, so that a request for the block 7 to 9 is refused although
    // register 8 exists.
    const char* registers = R"({"holding": {"0": 5, "1": 1031, "8": 8}})";
    ModbusMachineProcess server(registers, 0, GetParam());
    // Holding registers 7 to 9 would be read together; the machine has only 8.
    auto machine =
        connect(settingsFor(server, GetParam()),
                {{"before", "holding 7"}, {"present", "holding 8"}, {"missing", "holding 9"}});
    // The first read of the run already finds the block split.
    EXPECT_EQ(machine->read("present"), Variant(std::int16_t{8}));
    const Failure refused = failureOf([&] { machine->read("missing"); });
    EXPECT_EQ(refused.number, kRefused);
    EXPECT_NE(refused.description.find(
                  "Variable 'missing' (holding register 9 (int16)) of machine 'Test press"),
              std::string::npos);
    EXPECT_NE(refused.description.find(": Modbus exception 2 (illegal data address)"),
              std::string::npos)
        << refused.description;
    // The lower neighbour is missing as well and gets a refusal of its own; only register 8
    // survives the split.
    EXPECT_EQ(failureOf([&] { machine->read("before"); }).number, kRefused);
    // A value the machine lacks is not a value that is not current.
    EXPECT_TRUE(machine->state().current);
    // A write to the missing register gets the machine's own refusal, which is also kept as the
    // last error along with what was being written.
    EXPECT_EQ(failureOf([&] { machine->write("missing", Variant(std::int16_t{1})); }).number,
              kRefused);
    EXPECT_NE(machine->state().lastError.find("writing holding register 9: Modbus exception 2"),
              std::string::npos)
        << machine->state().lastError;
}

TEST_P(BindingTest, AWriteTakesNoLongerThanTheTimeoutAndAQuarterSecondInAll) {
    // Every answer 450 ms late: the first round is answered after 450 ms, the write's echo
    // would come 450 ms after that.
    ModbusMachineProcess server(kRegisters, 450, GetParam());
    auto machine = connect(settingsFor(server, GetParam()), {{"level", "holding 0"}});
    const auto start = Clock::now();
    const Failure late = failureOf([&] { machine->write("level", Variant(std::int16_t{1})); });
    // The limit is the 500 ms timeout, the 250 ms allowance and 100 ms of slack for the test. The
    // echo would come only after about 900 ms, so a write that waited for it would exceed the 850
    // ms.
    EXPECT_LT(secondsSince(start), 0.5 + 0.25 + 0.1);
    EXPECT_EQ(late.number, kNoAnswer) << late.description;
    EXPECT_NE(late.description.find(": no answer within 500 ms"), std::string::npos)
        << late.description;
    // The failure is also kept in the machine's state, where it names the register instead of the
    // variable.
    EXPECT_NE(machine->state().lastError.find("writing holding register 0: no answer within"),
              std::string::npos)
        << machine->state().lastError;
}

// Runs each binding test once per line. The last argument supplies readable suffixes, Tcp and
// Serial, in place of the default indices.
INSTANTIATE_TEST_SUITE_P(Line, BindingTest,
                         ::testing::Values(MachineLine::Tcp, MachineLine::Serial),
                         [](const auto& info) {
                             return info.param == MachineLine::Tcp ? "Tcp" : "Serial";
                         });

TEST(ModbusMachineTest, AMachineSlowerThanTheTimeoutFailsInTimeAndNeverHangs) {
    // Answers take 700 ms against a timeout of 200 ms, so no request is answered in time although
    // the machine is alive.
    ModbusMachineProcess server(kRegisters, 700);
    const auto start = Clock::now();
    auto machine = connect(settingsFor(server, MachineLine::Tcp, WordOrder::HighFirst, 200),
                           {{"level", "holding 0"}});
    // The first read waits one timeout; the request itself times out a moment later.
    Failure late = failureOf([&] { machine->read("level"); });
    // Until the request itself has timed out, a read can only report that there is no fresh value.
    // The loop waits for the more exact failure, for at most a second.
    while (late.number == kNoFreshValue && secondsSince(start) < 1.0) {
        std::this_thread::sleep_for(20ms);
        late = failureOf([&] { machine->read("level"); });
    }
    EXPECT_LT(secondsSince(start), 1.0);
    EXPECT_EQ(late.number, kNoAnswer);
    EXPECT_NE(late.description.find(": no answer within 200 ms"), std::string::npos)
        << late.description;
    EXPECT_FALSE(machine->state().current);
    // Missing answers do not count as a lost connection here: the link stays up while the values
    // are not current.
    EXPECT_EQ(machine->state().link, Link::Connected);
    // The answers that come after their requests were given up answer none of the requests
    // sent since: every read fails for no answer, none for a wrong one.
    int otherFailures = 0;
    // Sampling for 1.5 s covers more than two delays of 700 ms, so late answers arrive while newer
    // requests are waiting. Taking one for a newer request would show as a value or as another
    // failure number.
    for (const auto sampled = Clock::now(); secondsSince(sampled) < 1.5;) {
        if (failureOf([&] { machine->read("level"); }).number != kNoAnswer) ++otherFailures;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(otherFailures, 0);
}

TEST(ModbusMachineTest, AMachineStoppedMidRunIsReportedAndReadAgainOnceItIsBack) {
    ModbusMachineProcess server(kRegisters);
    auto machine = connect(settingsFor(server, MachineLine::Tcp), {{"level", "holding 0"}});
    // A good read first, so that the failure below is the loss of a working connection and not a
    // failed first attempt.
    EXPECT_EQ(machine->read("level"), Variant(std::int16_t{5}));
    server.stop();
    ASSERT_TRUE(machine->waitFor(Link::Unreachable, 5s));
    // The clock starts only once the loss is known. From then on both a read and a write must fail
    // at once, without waiting for a timeout.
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
    EXPECT_FALSE(machine->state().current);
    EXPECT_FALSE(machine->state().reason.empty());
    // The write was made after the read, and the last error names it although nothing was sent.
    EXPECT_NE(machine->state().lastError.find("writing holding register 0: not reachable since"),
              std::string::npos)
        << machine->state().lastError;

    server.start();
    // The same client object has to reconnect by itself. The wait is long because the pause
    // between attempts grows with each failure.
    ASSERT_TRUE(machine->waitFor(Link::Connected, 10s));
    // A restored link does not yet mean an answered poll, hence the waiting form of read. The
    // restarted server has its initial 5 again.
    EXPECT_EQ(readAnswered(*machine, "level"), Variant(std::int16_t{5}));
    machine->write("level", Variant(std::int16_t{2}));
    // Writing works on the new connection too, confirmed from outside the client.
    EXPECT_EQ(server.poll("4", 0), std::vector<std::string>{"2"});
}

TEST(ModbusMachineTest, NoMachineAtTheAddressOrLineIsReportedAfterOneTimeoutAtMost) {
    int port;
    {
        // The server lives only in this block and leaves behind a port at which nothing listens
        // any more.
        ModbusMachineProcess gone(kRegisters);
        port = gone.port();
    }
    MachineSettings serial = tcpSettings(port);
    serial.protocol = Protocol::Rtu;
    // A device path that does not exist, so opening the line fails: the serial counterpart of a
    // port without a listener.
    serial.serial.device = "/nonexistent/ttyUSB9";
    for (const MachineSettings& settings : {tcpSettings(port), serial}) {
        const auto start = Clock::now();
        auto machine = connect(settings, {{"level", "holding 0"}});
        // The failure is that the machine cannot be reached, not that it gave no answer, since no
        // request could be sent.
        EXPECT_EQ(failureOf([&] { machine->read("level"); }).number, kNotReachable);
        // The read may wait for the first attempt but no longer than one timeout; the limit leaves
        // some slack for starting up.
        EXPECT_LT(secondsSince(start), 0.6);
        EXPECT_EQ(machine->state().link, Link::Unreachable);
        EXPECT_FALSE(machine->state().reason.empty());
    }
}

}  // namespace
}  // namespace velkaro::runtime::machine
