// SPDX-License-Identifier: MIT
#pragma once
// Records (the rows of a table, pieces of long values, usage maps) packed into pages as Jet
// stores them: a header with one offset per record, the records from the page's end
// backwards.

#include <cstdint>
#include <vector>

#include "page_format.h"

namespace velkaro::jet_writer {

// What bytes 4 to 7 of a long-value page hold in place of a table's definition page.
constexpr std::uint32_t kLongValuePageMark = 0x4c41564c;  // "LVAL"

class RowPages {
  public:
    // Where a record went: the index of its page among these pages, its row there.
    struct Place {
        std::size_t page;
        std::size_t row;
    };

    explicit RowPages(const PageFormat& format) : format_(format) {}

    // Puts `record` on the last page when it fits there, else on a new page. Throws
    // std::invalid_argument for a record larger than a page holds.
    Place add(Bytes record);
    // The record at `place`, to fill in a pointer not known when it was added.
    Bytes& record(Place place) { return pages_.at(place.page).at(place.row); }

    std::size_t pageCount() const { return pages_.size(); }
    // The largest record a page holds.
    std::size_t maxRecordSize() const;

    // The pages; bytes 4 to 7 of each hold `owner`: the definition page of the table whose
    // rows they are, kLongValuePageMark, or 0 for usage maps.
    std::vector<Bytes> pages(std::uint32_t owner) const;

  private:
    std::size_t freeSpace(const std::vector<Bytes>& records) const;

    const PageFormat& format_;
    std::vector<std::vector<Bytes>> pages_;
};

}  // namespace velkaro::jet_writer
