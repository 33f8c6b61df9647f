// SPDX-License-Identifier: MIT
#pragma once
// The Modbus requests the client sends and the checks of their answers, whatever carries
// them: an answer counts only when it answers its own request (its function, byte count
// and quantity; a write's echo of itself), else it is a failed request with its reason.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/modbus/modbus_settings.h"

namespace velkaro::runtime::machine {

// Why a request failed, or a span cannot be read: a number of machine.h and the reason in
// words.
struct Fault {
    int number;
    std::string reason;
};

// A fault of kWrongAnswer: "a wrong answer: <what>".
Fault wrongAnswer(const std::string& what);

// One request's PDU, its function code first, and the quantity a read asks.
struct Request {
    std::vector<std::uint8_t> pdu;
    int quantity = 0;   // registers or bits of a read
    bool bits = false;  // a read of coils or discrete inputs
};

// A read of `count` registers or bits of `kind` from `address` (function 1 to 4).
Request readRequest(RegisterKind kind, std::uint16_t address, int count);
// A write of `words` to coils (0 or 1 each) or holding registers from `address`: one with
// function 5 or 6, more with 15 or 16.
Request writeRequest(RegisterKind kind, std::uint16_t address,
                     std::span<const std::uint16_t> words);
// A mask write (function 22) of bit `bit` of the holding register at `address`, the other
// bits kept.
Request maskWriteRequest(std::uint16_t address, int bit, bool on);

// What an answer gives: a read's words (a bit as a word 0 or 1), nothing for a write; or
// the fault, with the Modbus exception code when the machine refused.
struct Answer {
    std::optional<Fault> fault;
    std::vector<std::uint16_t> words;
    int exception = 0;
};

// The answer `pdu` (its function code first) to `request`, checked.
Answer checkAnswer(const Request& request, std::span<const std::uint8_t> pdu);

// The exception's name: "illegal data address", "server device busy", ...
std::string exceptionName(int code);

// `bytes` in hex, a blank between each two: "06 00 05 03 ED".
std::string hexBytes(std::span<const std::uint8_t> bytes);

}  // namespace velkaro::runtime::machine
