// SPDX-License-Identifier: MIT
#include "runtime/modbus/write_plan.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace velkaro::runtime::machine {

int largestWrite(RegisterKind kind) {
    return holdsBits(kind) ? 1968 : 123;
}

std::vector<WriteBlock> planWrites(const std::vector<Span>& spans,
                                   const std::vector<SpanWrite>& writes) {
    std::vector<int> order(writes.size());
    std::iota(order.begin(), order.end(), 0);
    // What is sorted are indices into writes, because each block later names the writes it
    // carries.
    std::ranges::stable_sort(order, [&](int a, int b) {
        const Span& x = spans[writes[a].index];
        const Span& y = spans[writes[b].index];
        return std::tuple(x.kind, x.address) < std::tuple(y.kind, y.address);
    });
    // Writes that share a register are made in the order given, so that the last one
    // given is what the machine holds.
    for (std::size_t k = 1; k < order.size(); ++k) {
        // In sorted order, comparing neighbours finds out whether any spans overlap. With four
        // registers from 10 and a span at 12, 12 < 14, so the order given comes back for the whole
        // plan, not just for that pair.
        const Span& before = spans[writes[order[k - 1]].index];
        const Span& span = spans[writes[order[k]].index];
        if (before.kind == span.kind && span.address < before.address + before.count) {
            std::iota(order.begin(), order.end(), 0);
            break;
        }
    }
    std::vector<WriteBlock> blocks;
    for (int w : order) {
        const SpanWrite& write = writes[w];
        const Span& span = spans[write.index];
        if (!blocks.empty()) {
            WriteBlock& last = blocks.back();
            const int end = last.address + static_cast<int>(last.words.size());
            // A block at 100 with 120 registers ends at 220: a span of 3 at 220 still fits (223 -
            // 100 = 123), one of 4 opens a new block. Only the last block is extended, so no write
            // overtakes an earlier one.
            if (!last.bit && !write.bit && last.kind == span.kind && span.address == end &&
                end + span.count - last.address <= largestWrite(span.kind)) {
                last.words.insert(last.words.end(), write.words.begin(), write.words.end());
                last.writes.push_back(w);
                continue;
            }
        }
        blocks.push_back(WriteBlock{span.kind, span.address, write.words, write.bit, {w}});
    }
    return blocks;
}

}  // namespace velkaro::runtime::machine
