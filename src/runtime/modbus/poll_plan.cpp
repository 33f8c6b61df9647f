// SPDX-License-Identifier: MIT
#include "runtime/modbus/poll_plan.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace velkaro::runtime::machine {

// Groups the registers of bindings into few read requests: planPolls() walks the spans in sorted
// order and either stretches the last block or starts another.
int largestRead(RegisterKind kind) {
    return holdsBits(kind) ? 2000 : 125;
}

std::vector<Block> planPolls(const std::vector<Span>& spans) {
    // Indices are sorted rather than spans, so that a block can name its spans by their place in
    // the caller's list.
    std::vector<int> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](int a, int b) {
        return std::tuple(spans[a].kind, spans[a].address) <
               std::tuple(spans[b].kind, spans[b].address);
    });
    std::vector<Block> blocks;
    for (int index : order) {
        const Span& span = spans[index];
        if (!blocks.empty()) {
            Block& last = blocks.back();
            // Registers 0 to 9 and 10 to 11 give end 12; the max keeps a span inside the block
            // from shrinking it.
            const int end = std::max(last.address + last.count, span.address + span.count);
            if (last.kind == span.kind && span.address <= last.address + last.count &&
                end - last.address <= largestRead(span.kind)) {
                last.count = end - last.address;
                last.spans.push_back(index);
                continue;
            }
        }
        blocks.push_back(Block{span.kind, span.address, span.count, {index}});
    }
    return blocks;
}

}  // namespace velkaro::runtime::machine
