// SPDX-License-Identifier: MIT
// The requests the link sends, the checks of their answers, and Modbus TCP's framing.

#include <gtest/gtest.h>

#include "runtime/machine/machine.h"
#include "runtime/modbus/mbap.h"
#include "runtime/modbus/pdu.h"

namespace velkaro::runtime::machine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Expected PDUs are spelled out byte by byte: the function code, then the address and quantity or
// value, high byte first. The write function depends on kind and count: 5 for one coil, 6 for one
// register, 16 for several.
TEST(FramesTest, RequestsOfEveryKind) {
    const std::uint16_t two[] = {0x1234, 0xabcd};
    const std::uint16_t on[] = {1};
    const std::uint16_t word[] = {0x00ff};
    EXPECT_EQ(readRequest(RegisterKind::HoldingRegister, 7, 2).pdu, (Bytes{3, 0, 7, 0, 2}));
    // An address above 255 shows the byte order: 0x102 goes out as 1, 2. 125 is the most registers
    // Modbus allows in one read.
    EXPECT_EQ(readRequest(RegisterKind::InputRegister, 0x102, 125).pdu, (Bytes{4, 1, 2, 0, 125}));
    EXPECT_EQ(readRequest(RegisterKind::Coil, 4, 9).pdu, (Bytes{1, 0, 4, 0, 9}));
    EXPECT_EQ(readRequest(RegisterKind::DiscreteInput, 0, 1).pdu, (Bytes{2, 0, 0, 0, 1}));
    // Function 5 sends a coil that is on as 0xff00, so the word 1 must not go out as it stands.
    EXPECT_EQ(writeRequest(RegisterKind::Coil, 3, on).pdu, (Bytes{5, 0, 3, 0xff, 0}));
    EXPECT_EQ(writeRequest(RegisterKind::HoldingRegister, 5, word).pdu, (Bytes{6, 0, 5, 0, 0xff}));
    // Function 16 puts the quantity (2 registers) and a byte count (4) before the data.
    EXPECT_EQ(writeRequest(RegisterKind::HoldingRegister, 6, two).pdu,
              (Bytes{16, 0, 6, 0, 2, 4, 0x12, 0x34, 0xab, 0xcd}));
    // The machine computes (register AND first mask) OR (second mask AND NOT first mask). Setting
    // bit 3 takes 0xfff7 and 0x0008; clearing bit 15, below, takes 0x7fff and 0. The other bits
    // keep what the machine holds, with no read beforehand.
    EXPECT_EQ(maskWriteRequest(8, 3, true).pdu, (Bytes{22, 0, 8, 0xff, 0xf7, 0, 8}));
    EXPECT_EQ(maskWriteRequest(8, 15, false).pdu, (Bytes{22, 0, 8, 0x7f, 0xff, 0, 0}));
}

TEST(FramesTest, AnAnswerCountsOnlyWhenItAnswersItsOwnRequest) {
    const std::uint16_t word[] = {5};
    const Request registers = readRequest(RegisterKind::HoldingRegister, 0, 2);
    // Ten bits need two bytes, the second only partly used.
    const Request bits = readRequest(RegisterKind::Coil, 0, 10);
    const Request single = writeRequest(RegisterKind::HoldingRegister, 5, word);
    const Request mask = maskWriteRequest(8, 0, true);
    // The request is held by reference, so the requests above must outlive the table. The reason
    // may be just a part of the full text.
    struct Case {
        const char* name;
        const Request& request;
        Bytes answer;
        int number;  // 0 for a good answer
        std::string reason;
    };
    const Case cases[] = {
        {"two registers", registers, {3, 4, 0, 1, 0xff, 0xfe}, 0, ""},
        {"ten bits", bits, {1, 2, 0b0000'0101, 0b10}, 0, ""},
        {"an echo", single, {6, 0, 5, 0, 5}, 0, ""},
        {"a mask write's echo", mask, {22, 0, 8, 0xff, 0xfe, 0, 1}, 0, ""},
        {"an exception",
         registers,
         {0x83, 2},
         kRefused,
         "Modbus exception 2 (illegal data address)"},
        {"an exception of another function",
         registers,
         {0x84, 2},
         kWrongAnswer,
         "a wrong answer: function 4 to a request of function 3"},
        {"a long exception",
         registers,
         {0x83, 6, 0},
         kWrongAnswer,
         "a wrong answer: an exception of 3 bytes"},
        {"nothing", registers, {}, kWrongAnswer, "a wrong answer: an empty answer"},
        {"one register fewer",
         registers,
         {3, 2, 0, 1},
         kWrongAnswer,
         "a wrong answer: byte count 2 where 4 were asked"},
        {"a byte count beyond the answer",
         registers,
         {3, 4, 0, 1},
         kWrongAnswer,
         "a wrong answer: byte count 4 in 4 bytes"},
        {"no byte count", registers, {3}, kWrongAnswer, "a wrong answer: byte count -1 in 1 bytes"},
        {"too few bytes of bits",
         bits,
         {1, 1, 0xff},
         kWrongAnswer,
         "a wrong answer: byte count 1 where 2 were asked"},
        {"a write answered as a read",
         single,
         {3, 2, 0, 5},
         kWrongAnswer,
         "a wrong answer: function 3 to a request of function 6"},
        {"an echo of another value",
         single,
         {6, 0, 5, 0, 6},
         kWrongAnswer,
         "a wrong answer: its echo 06 00 05 00 06 differs from the write 06 00 05 00 05"},
        {"an echo of another mask",
         mask,
         {22, 0, 8, 0xff, 0xfe, 0, 0},
         kWrongAnswer,
         "differs from the write 16 00 08 FF FE 00 01"},
        {"a short echo", single, {6, 0, 5, 0}, kWrongAnswer, "its echo 06 00 05 00 differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = checkAnswer(c.request, c.answer);
        if (c.number == 0) {
            // The reason is streamed only when the expectation fails, so an empty fault is not
            // dereferenced here.
            EXPECT_FALSE(answer.fault) << answer.fault->reason;
            continue;
        }
        // An assertion, because the lines below dereference the fault; a failure here ends the
        // whole test, not just this case.
        ASSERT_TRUE(answer.fault);
        EXPECT_EQ(answer.fault->number, c.number);
        EXPECT_NE(answer.fault->reason.find(c.reason), std::string::npos) << answer.fault->reason;
        // A faulty answer must hand over no words, even where its bytes could be decoded.
        EXPECT_TRUE(answer.words.empty());
    }
    EXPECT_EQ(checkAnswer(registers, Bytes{3, 4, 0, 1, 0xff, 0xfe}).words,
              (std::vector<std::uint16_t>{1, 0xfffe}));
    // Bits are unpacked lowest first: 0b101 gives 1, 0, 1 and five zeros, 0b10 gives 0, 1. The six
    // filler bits of the second byte are dropped, since ten were asked.
    EXPECT_EQ(checkAnswer(bits, Bytes{1, 2, 0b0000'0101, 0b10}).words,
              (std::vector<std::uint16_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    // The exception code is also kept as a number, apart from the fault's text.
    EXPECT_EQ(checkAnswer(registers, Bytes{0x83, 6}).exception, 6);
}

TEST(FramesTest, TheStreamIsCutIntoFramesWhateverPiecesItComesIn) {
    const Bytes pdu = {3, 2, 0, 7};
    // The length field is 5: the unit byte and the four PDU bytes. The transaction comes first,
    // high byte first, then the protocol id 0.
    EXPECT_EQ(mbapFrame(0x0102, 9, pdu), (Bytes{1, 2, 0, 0, 0, 5, 9, 3, 2, 0, 7}));
    Bytes stream = mbapFrame(1, 1, pdu);
    const Bytes second = mbapFrame(2, 1, Bytes{6, 0, 5, 0, 5});
    stream.insert(stream.end(), second.begin(), second.end());
    MbapReader reader;
    std::vector<MbapFrame> frames;
    for (std::uint8_t byte : stream) {  // a byte at a time
        // The span points at the loop variable, so the reader has to take the byte over during the
        // call.
        reader.append(std::span(&byte, 1));
        while (auto frame = reader.next()) frames.push_back(*frame);
        // Until the header's 7 bytes are in, the frame's size is unknown and reported as 0; with 7
        // to 10 bytes pending it is 11. The eleventh byte yields the frame, which ends this check.
        if (frames.empty()) {
            EXPECT_EQ(reader.expected(), reader.pending() < 7 ? 0u : 11u);
        }
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].transaction, 1);
    EXPECT_EQ(frames[0].unit, 1);
    EXPECT_EQ(frames[0].pdu, pdu);
    EXPECT_EQ(frames[1].transaction, 2);
    EXPECT_EQ(frames[1].pdu.size(), 5u);
    EXPECT_EQ(reader.pending(), 0u);
}

TEST(FramesTest, AHeaderNoFrameCanHaveIsAFramingError) {
    // Only headers are given, with no PDU: the error must come from the header alone, not after
    // waiting for 65535 bytes. The length counts the unit byte, so 2 is a unit and a function
    // code, and 254 a unit and the longest PDU of 253 bytes.
    const std::pair<Bytes, const char*> cases[] = {
        {{0, 1, 0, 0, 0xff, 0xff, 1}, "a malformed answer: MBAP length 65535, not 2 to 254"},
        {{0, 1, 0, 0, 0, 255, 1}, "MBAP length 255, not 2 to 254"},
        {{0, 1, 0, 0, 0, 1, 1}, "MBAP length 1, not 2 to 254"},
        {{0, 1, 0, 0, 0, 0, 1}, "MBAP length 0, not 2 to 254"},
        {{0, 1, 0, 1, 0, 5, 1}, "a malformed answer: MBAP protocol id 1, not 0"},
    };
    for (const auto& [header, reason] : cases) {
        SCOPED_TRACE(reason);
        // A fresh reader for each case, so that no bytes of a rejected header are left in front of
        // the next.
        MbapReader reader;
        reader.append(header);
        try {
            reader.next();
            ADD_FAILURE() << "taken";
        } catch (const MbapFramingError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
    // The upper limit itself is accepted: 6 bytes before the unit and 254 counted by the length
    // make 260.
    MbapReader longest;
    longest.append(Bytes{0, 1, 0, 0, 0, 254, 1});
    EXPECT_FALSE(longest.next());  // waits for its 253 bytes
    EXPECT_EQ(longest.expected(), 260u);
}

}  // namespace
}  // namespace velkaro::runtime::machine
