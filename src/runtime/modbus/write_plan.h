// SPDX-License-Identifier: MIT
#pragma once
// Which requests carry the writes of one apply: the words of spans of one kind that adjoin
// in one request, each no larger than the protocol allows; a bit of a register is a mask
// write of its own, so that the register's other bits stay as the machine holds them.

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/modbus/poll_plan.h"

namespace velkaro::runtime::machine {

// One write of the apply: span `index`'s words, or with `bit` that one bit of its register.
struct SpanWrite {
    int index;
    std::vector<std::uint16_t> words;
    std::optional<int> bit;
};

// One write request and the writes it carries (indices into the planned writes).
struct WriteBlock {
    RegisterKind kind;
    std::uint16_t address;
    std::vector<std::uint16_t> words;
    std::optional<int> bit;
    std::vector<int> writes;
};

// The protocol's largest write: 123 registers or 1968 coils.
int largestWrite(RegisterKind kind);

// Blocks that together make every write, in the order of kind and address; in the order
// given when two writes share a register, so that the last one given is what it holds.
std::vector<WriteBlock> planWrites(const std::vector<Span>& spans,
                                   const std::vector<SpanWrite>& writes);

}  // namespace velkaro::runtime::machine
