// SPDX-License-Identifier: MIT
#pragma once
// A machine with its bound variables reached as the page reaches them, by name through
// the process-variable service, and what the tests of the link ask of it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "runtime/machine/machine.h"
#include "runtime/machine/process_variables.h"
#include "runtime/modbus/modbus_machine.h"

namespace velkaro {

// A value as a failed expectation shows it: "Integer 5".
inline void PrintTo(const Variant& value, std::ostream* os) {
    *os << typeName(value.type()) << " " << (value.isNull() ? "Null" : value.toString());
}

}  // namespace velkaro

namespace velkaro::runtime::machine {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Modbus TCP at 127.0.0.1:`port`, polled every 50 ms.
inline MachineSettings tcpSettings(int port, int timeoutMs = 500) {
    MachineSettings s;
    s.name = "Test press";
    s.address = "127.0.0.1";
    s.port = port;
    s.timeoutMs = timeoutMs;
    s.pollIntervalMs = 50;
    return s;
}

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

inline std::unique_ptr<BoundMachine> connect(
    const MachineSettings& settings,
    std::initializer_list<std::pair<const char*, const char*>> lines) {
    std::vector<Binding> all;
    for (const auto& [name, text] : lines) all.push_back(parseBinding(name, text));
    return std::unique_ptr<BoundMachine>(new BoundMachine{connectModbusMachine(settings, all)});
}

// The failure `action` throws; a failure of the test when it throws none.
inline Failure failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure";
    return Failure(0, "");
}

// Reads until the machine has answered since `machine` last changed, at most 5 s.
inline Variant readAnswered(BoundMachine& machine, const std::string& variable) {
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

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace velkaro::runtime::machine
