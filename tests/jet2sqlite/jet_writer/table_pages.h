// SPDX-License-Identifier: MIT
#pragma once
// The pages of one table: its definition, the pages of its usage maps, the long-value pages
// of each Memo and OLE column, and its data pages, in this order.

#include <cstdint>
#include <vector>

#include "page_format.h"

namespace velkaro::jet_writer {

// A table definition's type byte.
enum class TableKind : std::uint8_t { User = 0x4e, System = 0x53 };

// The pages of `table`, numbered from `firstPage` on. Their number depends only on the
// table's values, not on `firstPage`.
std::vector<Bytes> tablePages(const PageFormat& format, const Table& table, TableKind kind,
                              std::uint32_t firstPage);

// A usage map record (type 0, from page 0) with the bits of `pages` set.
Bytes usageMap(const PageFormat& format, const std::vector<std::uint32_t>& pages);

}  // namespace velkaro::jet_writer
