// SPDX-License-Identifier: MIT
// Bound variables against a Modbus TCP server that answers wrongly (tests/peers): no wrong
// value reaches a reader, no unconfirmed write is taken as done, and a broken connection is
// made again.

#include "misbehaving_machine.h"

#include <gtest/gtest.h>

#include <tuple>

#include "bound_machine.h"

namespace velkaro::runtime::machine {
namespace {

using testing::MisbehavingMachine;

// Reads `variable` for `span`, each poll: never a value, and the last failure is a wrong
// answer for `reason`.
void expectNoValue(BoundMachine& machine, const std::string& variable, const std::string& reason,
                   std::chrono::milliseconds span = 300ms) {
    const auto end = Clock::now() + span;
    Failure last(0, "");
    do {
        try {
            const Variant value = machine.read(variable);
            ADD_FAILURE() << variable << " read " << value.toString();
            return;
        } catch (const Failure& failure) {
            last = failure;
        }
        std::this_thread::sleep_for(20ms);
    } while (Clock::now() < end);
    EXPECT_EQ(last.number, kWrongAnswer) << last.description;
    EXPECT_NE(last.description.find("': a wrong answer: "), std::string::npos) << last.description;
    EXPECT_NE(last.description.find(reason), std::string::npos) << last.description;
}

TEST(MisbehavingMachineTest, AnAnswerThatDoesNotMatchItsRequestIsNoValue) {
    struct Case {
        const char* fault;
        std::vector<std::pair<const char*, const char*>> bindings;
        std::string reason;
    };
    const Case cases[] = {
        {"short", {{"a", "holding 0"}, {"b", "holding 1"}}, "byte count 2 where 4 were asked"},
        {"wrong-unit", {{"a", "holding 0"}}, "unit 2 to a request to unit 1"},
        {"wrong-function", {{"a", "holding 0"}}, "function 4 to a request of function 3"},
        // The holding register's answer carries the input register's id and the other way.
        {"swap-ids", {{"a", "holding 0"}, {"b", "input 0"}}, "function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        MisbehavingMachine server(c.fault);
        std::vector<Binding> bindings;
        for (const auto& [name, text] : c.bindings) bindings.push_back(parseBinding(name, text));
        BoundMachine machine{connectModbusMachine(tcpSettings(server.port()), bindings)};
        for (const auto& [name, text] : c.bindings) expectNoValue(machine, name, c.reason);
        EXPECT_NE(machine.state().lastError.find("a wrong answer"), std::string::npos)
            << machine.state().lastError;
    }
}

TEST(MisbehavingMachineTest, AWriteSucceedsOnlyOnItsOwnEcho) {
    struct Case {
        const char* variable;
        const char* binding;
        Variant written;
        Variant held;  // what the machine holds, and keeps
        int function;
    };
    const Case cases[] = {
        {"int16", "holding 5", Variant(std::int16_t{7}), Variant(std::int16_t{1005}), 6},
        {"int32", "holding 6 int32", Variant(std::int32_t{7}),
         Variant(std::int32_t{1006 << 16 | 1007}), 16},
        {"coil", "coil 3", Variant(false), Variant(true), 5},
        {"bit", "holding 10 bit 0", Variant(true), Variant(false), 22},
    };
    for (const char* fault : {"write-as-read", "wrong-echo"}) {
        SCOPED_TRACE(fault);
        MisbehavingMachine server(fault);
        std::vector<Binding> bindings;
        for (const Case& c : cases) bindings.push_back(parseBinding(c.variable, c.binding));
        BoundMachine machine{connectModbusMachine(tcpSettings(server.port()), bindings)};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.variable);
            ASSERT_EQ(readAnswered(machine, c.variable), c.held);
            const Failure refused = failureOf([&] { machine.write(c.variable, c.written); });
            EXPECT_EQ(refused.number, kWrongAnswer) << refused.description;
            const std::string reason =
                std::string(fault) == "write-as-read"
                    ? "function 3 to a request of function " + std::to_string(c.function)
                    : "differs from the write";
            EXPECT_NE(refused.description.find(": a wrong answer: "), std::string::npos)
                << refused.description;
            EXPECT_NE(refused.description.find(reason), std::string::npos) << refused.description;
            // What the machine did not take is never read back.
            EXPECT_EQ(readAnswered(machine, c.variable), c.held);
            std::this_thread::sleep_for(120ms);
            EXPECT_EQ(readAnswered(machine, c.variable), c.held);
        }
    }
}

TEST(MisbehavingMachineTest, AFramingFaultDropsTheConnectionAndANewOneReadsAgain) {
    const std::pair<const char*, const char*> cases[] = {
        {"cut", "an answer cut short"},
        {"length-65535", "MBAP length 65535"},
    };
    for (const auto& [fault, reason] : cases) {
        SCOPED_TRACE(fault);
        MisbehavingMachine server(fault);
        const auto start = Clock::now();
        auto machine = connect(tcpSettings(server.port(), 300), {{"a", "holding 0"}});
        // The timeout, the first pause and the new connection's first answer.
        const auto deadline = start + 300ms + 250ms + 400ms;
        Variant value;
        while (Clock::now() < deadline) {
            try {
                value = machine->read("a");
                break;
            } catch (const Failure&) {
                std::this_thread::sleep_for(10ms);
            }
        }
        EXPECT_EQ(value, Variant(std::int16_t{1000}));
        EXPECT_EQ(server.connections(), 2);
        EXPECT_EQ(machine->state().link, Link::Connected);
        EXPECT_NE(machine->state().lastError.find(reason), std::string::npos)
            << machine->state().lastError;
    }
}

TEST(MisbehavingMachineTest, EveryFailedConnectionDoublesThePauseAndSaysWhatHappened) {
    MisbehavingMachine closing("accept-close");
    auto machine = connect(tcpSettings(closing.port()), {{"a", "holding 0"}});
    // Attempts at 0, 0.25, 0.75 and 1.75 s; the next only at 3.75 s.
    std::this_thread::sleep_for(3200ms);
    EXPECT_EQ(closing.connections(), 4);
    EXPECT_EQ(machine->state().link, Link::Unreachable);
    EXPECT_EQ(machine->state().reason, "the machine closed the connection");

    closing.stop();  // nothing listens at its port any more
    auto refused = connect(tcpSettings(closing.port()), {{"a", "holding 0"}});
    ASSERT_TRUE(refused->waitFor(Link::Unreachable, 2s));
    EXPECT_EQ(refused->state().reason, "Connection refused");
    const Failure gone = failureOf([&] { refused->read("a"); });
    EXPECT_NE(gone.description.find("(Connection refused)"), std::string::npos) << gone.description;
}

TEST(MisbehavingMachineTest, APassingBusyExceptionLeavesTheBlocksWhole) {
    MisbehavingMachine server("busy-once");
    auto machine = connect(tcpSettings(server.port()), {{"a", "holding 0"}, {"b", "holding 1"}});
    EXPECT_EQ(readAnswered(*machine, "b"), Variant(std::int16_t{1001}));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(machine->read("a"), Variant(std::int16_t{1000}));
    const auto requests = server.requests();
    ASSERT_GT(requests.size(), 3u);
    for (const auto& r : requests) {
        EXPECT_EQ(r.function, 3);
        EXPECT_EQ(r.address, 0);
        EXPECT_EQ(r.quantity, 2) << "the block was split";
    }
}

TEST(MisbehavingMachineTest, AnswersOutOfOrderFindTheirRequests) {
    MisbehavingMachine server("reverse");
    auto machine =
        connect(tcpSettings(server.port()), {{"level", "holding 0"}, {"number", "input 0"}});
    EXPECT_EQ(readAnswered(*machine, "level"), Variant(std::int16_t{1000}));
    EXPECT_EQ(readAnswered(*machine, "number"), Variant(std::int16_t{2000}));
}

TEST(MisbehavingMachineTest, AWriteAfterAnUnansweredRequestIsNotSent) {
    MisbehavingMachine server("mute-reads");
    auto machine = connect(tcpSettings(server.port(), 200), {{"level", "holding 0"}});
    // The first poll goes unanswered.
    const auto start = Clock::now();
    while (failureOf([&] { machine->read("level"); }).number != kNoAnswer &&
           secondsSince(start) < 1)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(failureOf([&] { machine->read("level"); }).number, kNoAnswer);
    const auto writing = Clock::now();
    const Failure refused = failureOf([&] { machine->write("level", Variant(std::int16_t{1})); });
    // Well inside the timeout: a write that was sent would have waited for its answer.
    EXPECT_LT(secondsSince(writing), 0.1);
    EXPECT_EQ(refused.number, kNoAnswer);
    EXPECT_NE(refused.description.find("it did not answer its last request within 200 ms"),
              std::string::npos)
        << refused.description;
    EXPECT_NE(machine->state().lastError.find("writing holding register 0"), std::string::npos)
        << machine->state().lastError;
    std::this_thread::sleep_for(300ms);
    for (const auto& r : server.requests()) EXPECT_NE(r.function, 6) << "the write was sent";
}

// A connection that held, its first reads answered, brings the pause back to the first: a
// machine that drops every connection after one answer is connected again every quarter of
// a second, not after pauses that go on doubling.
TEST(MisbehavingMachineTest, AConnectionThatHeldBringsThePauseBackToTheFirst) {
    MisbehavingMachine dropping("close-after-answer");
    auto machine = connect(tcpSettings(dropping.port()), {{"a", "holding 0"}});
    std::this_thread::sleep_for(2000ms);
    // Doubling pauses would have connected at 0, 0.25, 0.75 and 1.75 s only.
    EXPECT_GE(dropping.connections(), 6);
}

// A machine that refuses a block as asking an illegal value (exception 3) where it lacks an
// address is split as for an illegal address: only the missing register fails.
TEST(MisbehavingMachineTest, ABlockRefusedAsAnIllegalValueIsSplitToo) {
    MisbehavingMachine server("lacking-as-value");
    auto machine = connect(tcpSettings(server.port()),
                           {{"present", "holding 199"}, {"missing", "holding 200"}});
    EXPECT_EQ(readAnswered(*machine, "present"), Variant(std::int16_t{1199}));
    const Failure refused = failureOf([&] { machine->read("missing"); });
    EXPECT_EQ(refused.number, kRefused);
    EXPECT_NE(refused.description.find(": Modbus exception 3 (illegal data value)"),
              std::string::npos)
        << refused.description;
}

// A write's echo changes what is read of its own kind only: a coil and a holding register
// of one address stay apart.
TEST(MisbehavingMachineTest, AWriteChangesOnlyTheRegistersOfItsKind) {
    MisbehavingMachine server("none");
    MachineSettings settings = tcpSettings(server.port());
    settings.pollIntervalMs = 5000;  // what is read after the write is not a new poll's
    auto machine = connect(settings, {{"coil", "coil 0"}, {"register", "holding 0"}});
    ASSERT_EQ(readAnswered(*machine, "register"), Variant(std::int16_t{1000}));
    machine->write("coil", Variant(true));
    EXPECT_EQ(machine->read("coil"), Variant(true));
    EXPECT_EQ(machine->read("register"), Variant(std::int16_t{1000}));
}

// A machine that answers two requests at once in reverse order answers a poll sent before a
// write after the write's echo, with the register as it was: that answer is void, and what
// was written is read until the next poll.
TEST(MisbehavingMachineTest, APollAnsweredAfterAWriteDoesNotBringBackTheOldValue) {
    MisbehavingMachine server("reverse");
    MachineSettings settings = tcpSettings(server.port());
    settings.pollIntervalMs = 10;  // a poll waits for its answer nearly all the time
    auto machine = connect(settings, {{"level", "holding 0"}});
    ASSERT_EQ(readAnswered(*machine, "level"), Variant(std::int16_t{1000}));
    for (std::int16_t value = 1; value <= 5; ++value) {
        machine->write("level", Variant(value));
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(machine->read("level"), Variant(value));
    }
}

// The write requests the server received from the `from`th request on: function, address
// and the word after it (a quantity, or the value of a single write).
std::vector<std::tuple<int, int, int>> writesSince(const MisbehavingMachine& server,
                                                   std::size_t from) {
    std::vector<std::tuple<int, int, int>> writes;
    const auto requests = server.requests();
    for (std::size_t k = from; k < requests.size(); ++k) {
        const auto& r = requests[k];
        if (r.function >= 5) writes.emplace_back(r.function, r.address, r.quantity);
    }
    return writes;
}

// The writes of one apply go as one request for each run of adjoining registers or coils,
// each bit of a register as a mask write of its own, which leaves the register's other bits.
TEST(MisbehavingMachineTest, WritesTogetherSendAdjoiningRegistersInOneRequest) {
    MisbehavingMachine server("none");
    MachineSettings settings = tcpSettings(server.port());
    settings.pollIntervalMs = 5000;  // no poll in between
    auto machine = connect(settings, {{"a", "holding 2"},
                                      {"b", "holding 0"},
                                      {"c", "holding 3 int32"},
                                      {"bit", "holding 5 bit 3"},
                                      {"word", "holding 5"},
                                      {"on", "coil 0"},
                                      {"off", "coil 1"},
                                      {"apart", "holding 9"}});
    ASSERT_EQ(readAnswered(*machine, "word"), Variant(std::int16_t{1005}));
    std::vector<host::VariableWrite> writes{
        {"a", Variant(std::int16_t{12}), std::nullopt},
        {"b", Variant(std::int16_t{10}), std::nullopt},
        {"c", Variant(std::int32_t{13}), std::nullopt},
        {"bit", Variant(true), std::nullopt},
        {"on", Variant(true), std::nullopt},
        {"off", Variant(false), std::nullopt},
        {"apart", Variant(std::int16_t{19}), std::nullopt},
    };
    const std::size_t before = server.requests().size();
    machine->variables.writeTogether(writes);
    for (const auto& w : writes) EXPECT_FALSE(w.failure) << w.name << ": " << w.failure->what();
    using W = std::tuple<int, int, int>;
    // Holding register 1 is not written, so 0 and 2 to 4 are two runs.
    EXPECT_EQ(writesSince(server, before),
              (std::vector<W>{{15, 0, 2}, {6, 0, 10}, {16, 2, 3}, {22, 5, 0xfff7}, {6, 9, 19}}));
    EXPECT_EQ(machine->read("word"), Variant(std::int16_t{1005 | 8}));
    settings.pollIntervalMs = 50;
    auto again = connect(settings, {{"a", "holding 2"},
                                    {"b", "holding 0"},
                                    {"c", "holding 3 int32"},
                                    {"word", "holding 5"},
                                    {"on", "coil 0"},
                                    {"off", "coil 1"}});
    EXPECT_EQ(readAnswered(*again, "a"), Variant(std::int16_t{12}));
    EXPECT_EQ(again->read("b"), Variant(std::int16_t{10}));
    EXPECT_EQ(again->read("c"), Variant(std::int32_t{13}));
    EXPECT_EQ(again->read("word"), Variant(std::int16_t{1005 | 8}));
    EXPECT_EQ(again->read("on"), Variant(true));
    EXPECT_EQ(again->read("off"), Variant(false));
}

// A merged write the machine refuses (it lacks one of its registers) fails every write it
// carries, and none of them is read as written.
TEST(MisbehavingMachineTest, ARefusedMergedWriteFailsEachOfItsWrites) {
    MisbehavingMachine server("none");
    auto machine =
        connect(tcpSettings(server.port()),
                {{"a", "holding 197"}, {"b", "holding 198 int32"}, {"c", "holding 200"}});
    ASSERT_EQ(readAnswered(*machine, "a"), Variant(std::int16_t{1197}));
    std::vector<host::VariableWrite> writes{
        {"a", Variant(std::int16_t{1}), std::nullopt},
        {"b", Variant(std::int32_t{2}), std::nullopt},
        {"c", Variant(std::int16_t{3}), std::nullopt},
    };
    const std::size_t before = server.requests().size();
    machine->variables.writeTogether(writes);
    EXPECT_EQ(writesSince(server, before), (std::vector<std::tuple<int, int, int>>{{16, 197, 4}}));
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(w.failure);
        EXPECT_EQ(w.failure->number, kRefused) << w.failure->what();
        EXPECT_NE(std::string(w.failure->what()).find("illegal data address"), std::string::npos);
    }
    EXPECT_EQ(machine->read("a"), Variant(std::int16_t{1197}));
}

}  // namespace
}  // namespace velkaro::runtime::machine
