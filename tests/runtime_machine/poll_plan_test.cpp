// SPDX-License-Identifier: MIT
// Contiguous registers of one kind are read in one request, within the protocol's limits.

#include "runtime/modbus/poll_plan.h"

#include <gtest/gtest.h>

namespace velkaro::runtime::machine {
namespace {

using K = RegisterKind;

// Checks how planPolls turns a list of spans into read requests, by comparing whole blocks: kind,
// first address, count and the indexes of the spans served. The spans are given out of address
// order, and those indexes refer to the given list, so a caller can find its own span again.
TEST(PollPlanTest, ContiguousSpansOfOneKindShareARequest) {
    const std::vector<Span> spans = {
        {K::HoldingRegister, 3, 2},  // 0: 3..4
        {K::HoldingRegister, 0, 1},  // 1
        {K::HoldingRegister, 1, 2},  // 2: 1..2, adjoins both
        {K::HoldingRegister, 4, 1},  // 3: inside span 0
        {K::HoldingRegister, 6, 1},  // 4: after a gap
        {K::Coil, 5, 1},             // 5: another kind at the same place
        {K::InputRegister, 0, 1},    // 6
    };
    const std::vector<Block> blocks = planPolls(spans);
    ASSERT_EQ(blocks.size(), 4u);
    // Members are compared in order: by start address, not by place in the input.
    auto expectBlock = [&](const Block& b, K kind, int address, int count,
                           std::vector<int> members) {
        EXPECT_EQ(b.kind, kind);
        EXPECT_EQ(b.address, address);
        EXPECT_EQ(b.count, count);
        EXPECT_EQ(b.spans, members);
    };
    expectBlock(blocks[0], K::Coil, 5, 1, {5});
    expectBlock(blocks[1], K::InputRegister, 0, 1, {6});
    // Spans 1, 2, 0 and 3 cover 0, 1..2, 3..4 and 4. Span 3 lies inside span 0 and adds nothing,
    // so the count is 5, not the sum 6.
    expectBlock(blocks[2], K::HoldingRegister, 0, 5, {1, 2, 0, 3});
    expectBlock(blocks[3], K::HoldingRegister, 6, 1, {4});
}

TEST(PollPlanTest, ARequestStaysWithinTheProtocolsLargestRead) {
    std::vector<Span> registers, bits;
    for (int a = 0; a < 300; ++a)
        registers.push_back({K::InputRegister, static_cast<std::uint16_t>(a), 1});
    for (int a = 0; a < 2001; ++a)
        bits.push_back({K::DiscreteInput, static_cast<std::uint16_t>(a), 1});
    // 300 adjoining registers split as 125, 125 and 50, so the last block starts at 250. Bits have
    // their own limit: 2001 of them give 2000 and a rest of 1.
    const std::vector<Block> r = planPolls(registers);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].count, 125);
    EXPECT_EQ(r[2].address, 250);
    EXPECT_EQ(r[2].count, 50);
    const std::vector<Block> b = planPolls(bits);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].count, 2000);
}

}  // namespace
}  // namespace velkaro::runtime::machine
