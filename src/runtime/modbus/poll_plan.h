// SPDX-License-Identifier: MIT
#pragma once
// Which requests read every bound register: contiguous registers of one kind in one
// request, each no larger than the protocol allows.

#include <cstdint>
#include <vector>

#include "runtime/modbus/modbus_settings.h"

namespace velkaro::runtime::machine {

// The registers (or bits) of one binding.
struct Span {
    RegisterKind kind;
    std::uint16_t address;
    int count;
};

// One read request and the spans it answers (indices into the planned spans).
struct Block {
    RegisterKind kind;
    std::uint16_t address;
    int count;
    std::vector<int> spans;
};

// The protocol's largest read: 125 registers or 2000 bits.
int largestRead(RegisterKind kind);

// Blocks that together read every span: spans of one kind that overlap or adjoin share a
// block while it stays within largestRead(). In the order of kind and address.
std::vector<Block> planPolls(const std::vector<Span>& spans);

}  // namespace velkaro::runtime::machine
