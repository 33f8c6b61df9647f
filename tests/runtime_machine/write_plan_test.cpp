// SPDX-License-Identifier: MIT
// The writes of one apply in as few requests as the protocol allows, none split, and writes
// that share a register in the order given.

#include "runtime/modbus/write_plan.h"

#include <gtest/gtest.h>

namespace velkaro::runtime::machine {
namespace {

using K = RegisterKind;

TEST(WritePlanTest, ARequestStaysWithinTheProtocolsLargestWriteAndSplitsNoSpan) {
    std::vector<Span> spans;
    std::vector<SpanWrite> writes;
    for (int a = 0; a < 122; ++a) spans.push_back({K::HoldingRegister, std::uint16_t(a), 1});
    spans.push_back({K::HoldingRegister, 122, 2});  // a 32-bit value across the largest write
    for (int a = 0; a < 1969; ++a) spans.push_back({K::Coil, std::uint16_t(a), 1});
    for (int s = 0; s < static_cast<int>(spans.size()); ++s)
        writes.push_back({s, std::vector<std::uint16_t>(spans[s].count, 1), std::nullopt});
    const std::vector<WriteBlock> blocks = planWrites(spans, writes);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].kind, K::Coil);
    EXPECT_EQ(blocks[0].words.size(), 1968u);
    EXPECT_EQ(blocks[1].address, 1968);
    EXPECT_EQ(blocks[2].kind, K::HoldingRegister);
    EXPECT_EQ(blocks[2].words.size(), 122u);
    EXPECT_EQ(blocks[3].address, 122);
    EXPECT_EQ(blocks[3].words.size(), 2u);
}

TEST(WritePlanTest, BitsGoAloneAndWritesThatShareARegisterKeepTheirOrder) {
    const std::vector<Span> spans = {
        {K::HoldingRegister, 1, 1},  // 0
        {K::HoldingRegister, 0, 2},  // 1: 0..1, shares register 1 with span 0
        {K::HoldingRegister, 2, 1},  // 2: a bit of register 2
    };
    const std::vector<SpanWrite> writes = {
        {1, {7, 8}, std::nullopt}, {0, {9}, std::nullopt}, {2, {1}, 4}};
    const std::vector<WriteBlock> blocks = planWrites(spans, writes);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].writes, std::vector<int>{0});
    EXPECT_EQ(blocks[1].writes, std::vector<int>{1});  // register 1 holds 9 at the end
    EXPECT_EQ(blocks[2].bit, 4);

    // Apart from each other, the same spans are sorted and the adjoining ones merged.
    const std::vector<SpanWrite> apart = {{2, {5}, std::nullopt}, {1, {7, 8}, std::nullopt}};
    const std::vector<WriteBlock> merged = planWrites(spans, apart);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].words, (std::vector<std::uint16_t>{7, 8, 5}));
    EXPECT_EQ(merged[0].writes, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace velkaro::runtime::machine
