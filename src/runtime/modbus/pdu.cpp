// SPDX-License-Identifier: MIT
#include "runtime/modbus/pdu.h"

#include <algorithm>
#include <cstdio>

#include "runtime/machine/machine.h"

namespace velkaro::runtime::machine {

namespace {

// Builds the bytes of Modbus reads and writes and judges whether an answer fits its request. A
// request keeps its PDU and, for a read, the quantity and whether it counts bits; checkAnswer()
// needs nothing more, so no state is shared here. The checks run in a fixed order: exception,
// function, then a write's echo or a read's byte count. Words are unpacked only after the checks
// pass, and 16-bit fields go high byte first.
constexpr std::uint8_t kExceptionBit = 0x80;

std::uint8_t readFunction(RegisterKind kind) {
    switch (kind) {
        case RegisterKind::Coil:
            return 1;
        case RegisterKind::DiscreteInput:
            return 2;
        case RegisterKind::HoldingRegister:
            return 3;
        case RegisterKind::InputRegister:
            return 4;
    }
    // Reached only by a value outside the enumeration; 0 is no valid Modbus function code.
    return 0;
}

// 0x1234 is appended as 12 34. Bits above the lower 16 are dropped, so a count must fit in them.
void put16(std::vector<std::uint8_t>& pdu, unsigned value) {
    pdu.push_back(static_cast<std::uint8_t>(value >> 8));
    pdu.push_back(static_cast<std::uint8_t>(value & 0xff));
}

bool isRead(std::uint8_t function) {
    return function >= 1 && function <= 4;
}

// The length of the echo that answers a write: function, address and value or quantity,
// and for a mask write its two masks.
std::size_t echoLength(std::uint8_t function) {
    return function == 22 ? 7 : 5;
}

}  // namespace

Fault wrongAnswer(const std::string& what) {
    return {kWrongAnswer, "a wrong answer: " + what};
}

Request readRequest(RegisterKind kind, std::uint16_t address, int count) {
    Request request;
    request.pdu.push_back(readFunction(kind));
    put16(request.pdu, address);
    put16(request.pdu, static_cast<unsigned>(count));
    request.quantity = count;
    request.bits = holdsBits(kind);
    return request;
}

Request writeRequest(RegisterKind kind, std::uint16_t address,
                     std::span<const std::uint16_t> words) {
    const bool coils = kind == RegisterKind::Coil;
    Request request;
    if (words.size() == 1) {
        request.pdu.push_back(coils ? 5 : 6);
        put16(request.pdu, address);
        // Function 5 knows two values, 0xFF00 for on and 0 for off, so a word other than 0 becomes
        // 0xFF00.
        put16(request.pdu, coils ? (words[0] ? 0xff00u : 0u) : words[0]);
        return request;
    }
    request.pdu.push_back(coils ? 15 : 16);
    put16(request.pdu, address);
    put16(request.pdu, static_cast<unsigned>(words.size()));
    if (coils) {
        // Eight coils go in a byte, the first in the lowest bit: 10 coils take (10 + 7) / 8 = 2
        // bytes, and the tenth is bit 1 of the second. Bits left over stay 0.
        std::vector<std::uint8_t> packed((words.size() + 7) / 8);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i]) packed[i / 8] = static_cast<std::uint8_t>(packed[i / 8] | 1u << (i % 8));
        request.pdu.push_back(static_cast<std::uint8_t>(packed.size()));
        request.pdu.insert(request.pdu.end(), packed.begin(), packed.end());
    } else {
        // Two bytes a word, so 3 words give 6. The field is a single byte, so a caller must pass
        // at most 127 words.
        request.pdu.push_back(static_cast<std::uint8_t>(2 * words.size()));
        for (std::uint16_t word : words) put16(request.pdu, word);
    }
    return request;
}

// The device computes (old AND first mask) OR (second mask AND NOT first mask). For bit 3 the
// first mask is 0xFFF7 and the second 0x0008 for on or 0 for off, so no read is needed first.
// `bit` must be 0 to 15.
Request maskWriteRequest(std::uint16_t address, int bit, bool on) {
    const unsigned mask = 1u << bit;
    Request request;
    request.pdu.push_back(22);
    put16(request.pdu, address);
    put16(request.pdu, ~mask & 0xffff);  // the bits kept
    put16(request.pdu, on ? mask : 0u);  // the bit set
    return request;
}

Answer checkAnswer(const Request& request, std::span<const std::uint8_t> pdu) {
    // Read without a check: the request must hold its function code, as those of the builders
    // above do.
    const std::uint8_t function = request.pdu[0];
    if (pdu.empty()) return {wrongAnswer("an empty answer")};
    // A refusal repeats the function with the high bit set, so 0x83 answers function 3. This must
    // come before the comparison of functions, which would take it for a wrong one.
    if (pdu[0] == (function | kExceptionBit)) {
        if (pdu.size() != 2)
            return {wrongAnswer("an exception of " + std::to_string(pdu.size()) + " bytes")};
        const int code = pdu[1];
        return {Fault{kRefused, "Modbus exception " + std::to_string(code) + " (" +
                                    exceptionName(code) + ")"},
                {},
                code};
    }
    if (pdu[0] != function) {
        return {wrongAnswer("function " + std::to_string(pdu[0] & ~kExceptionBit) +
                            " to a request of function " + std::to_string(function))};
    }
    if (!isRead(function)) {
        const std::size_t length = echoLength(function);
        // The size is tested first, which bounds the comparison. A request of function 15 or 16 is
        // longer than its echo, so just its first 5 bytes are compared.
        if (pdu.size() != length || !std::equal(pdu.begin(), pdu.end(), request.pdu.begin())) {
            return {wrongAnswer("its echo " + hexBytes(pdu) + " differs from the write " +
                                hexBytes(std::span(request.pdu).first(length)))};
        }
        return {};
    }
    const int asked = request.bits ? (request.quantity + 7) / 8 : 2 * request.quantity;
    // -1 marks an answer too short to have a byte count. Testing for it first keeps pdu.size() - 2
    // from wrapping below zero.
    const int count = pdu.size() < 2 ? -1 : pdu[1];
    if (count < 0 || static_cast<std::size_t>(count) != pdu.size() - 2) {
        return {wrongAnswer("byte count " + std::to_string(count) + " in " +
                            std::to_string(pdu.size()) + " bytes")};
    }
    // The count matches the bytes received by now; matching what was asked as well keeps the
    // indexing below within `data`.
    if (count != asked) {
        return {wrongAnswer("byte count " + std::to_string(count) + " where " +
                            std::to_string(asked) + " were asked")};
    }
    Answer answer;
    const auto data = pdu.subspan(2);
    const auto quantity = static_cast<std::size_t>(request.quantity);
    answer.words.reserve(quantity);
    // Bit 9 of a read is bit 1 of data[1]; the register bytes 01 2C give 300.
    for (std::size_t i = 0; i < quantity; ++i) {
        answer.words.push_back(
            request.bits ? static_cast<std::uint16_t>(data[i / 8] >> (i % 8) & 1)
                         : static_cast<std::uint16_t>(data[2 * i] << 8 | data[2 * i + 1]));
    }
    return answer;
}

std::string exceptionName(int code) {
    switch (code) {
        case 1:
            return "illegal function";
        case 2:
            return "illegal data address";
        case 3:
            return "illegal data value";
        case 4:
            return "server device failure";
        case 5:
            return "acknowledge";
        case 6:
            return "server device busy";
        case 8:
            return "memory parity error";
        case 10:
            return "gateway path unavailable";
        case 11:
            return "gateway target device failed to respond";
        default:
            return "unknown";
    }
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        if (!text.empty()) text += ' ';
        text += hex;
    }
    return text;
}

}  // namespace velkaro::runtime::machine
