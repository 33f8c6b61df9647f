// SPDX-License-Identifier: MIT
#pragma once
// The long values (Memo, OLE) of one column. A row holds a 12-byte field for each: the
// value's length with two flags, a data pointer and four zero bytes. A short value follows
// its field in the row; a longer one is a record on the column's long-value pages; one
// longer than a page is a chain of records, each beginning with the pointer to the next.

#include <cstdint>
#include <vector>

#include "row_pages.h"

namespace velkaro::jet_writer {

class LongValues {
  public:
    // The column's long-value pages are numbered from `firstPage` on.
    LongValues(const PageFormat& format, std::uint32_t firstPage)
        : firstPage_(firstPage), records_(format) {}

    // The bytes that stand for `value` in its row.
    Bytes store(const Bytes& value);

    std::vector<Bytes> pages() const { return records_.pages(kLongValuePageMark); }
    std::vector<std::uint32_t> pageNumbers() const;

  private:
    std::uint32_t pointerTo(RowPages::Place place) const;

    std::uint32_t firstPage_;
    RowPages records_;
};

}  // namespace velkaro::jet_writer
