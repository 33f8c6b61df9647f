// SPDX-License-Identifier: MIT
#include "row_pages.h"

#include <string>

namespace velkaro::jet_writer {

namespace {

// A data pointer names the row in one byte.
constexpr std::size_t kMaxRowsPerPage = 255;
constexpr std::size_t kRowOffsetSize = 2;

}  // namespace

// Counts the header, one offset per record and the records themselves: a Jet 4 page with a single
// 100-byte record has 4096 - 14 - 2 - 100 = 3980 bytes left. The subtraction cannot wrap as long
// as records enter through add() and keep their size when changed through record().
std::size_t RowPages::freeSpace(const std::vector<Bytes>& records) const {
    std::size_t used = format_.rowOffsetsAt() + kRowOffsetSize * records.size();
    for (const Bytes& record : records) used += record.size();
    return format_.pageSize - used;
}

// A record alone on its page still needs its offset, which leaves 2036 bytes in Jet 3 and 4080 in
// Jet 4.
std::size_t RowPages::maxRecordSize() const {
    return format_.pageSize - format_.rowOffsetsAt() - kRowOffsetSize;
}

RowPages::Place RowPages::add(Bytes record) {
    if (record.size() > maxRecordSize())
        throw std::invalid_argument("a record of " + std::to_string(record.size()) +
                                    " bytes is larger than a page holds");
    // Only the last page is tried, so gaps on earlier pages stay and places already handed out
    // remain valid.
    if (pages_.empty() || pages_.back().size() == kMaxRowsPerPage ||
        freeSpace(pages_.back()) < record.size() + kRowOffsetSize)
        pages_.emplace_back();
    pages_.back().push_back(std::move(record));
    return {pages_.size() - 1, pages_.back().size() - 1};
}

std::vector<Bytes> RowPages::pages(std::uint32_t owner) const {
    std::vector<Bytes> result;
    for (const std::vector<Bytes>& records : pages_) {
        Bytes page(format_.pageSize, 0);
        put8(page, 0, 0x01);  // a data page
        put8(page, 1, 0x01);
        put16(page, 2, static_cast<std::uint16_t>(freeSpace(records)));
        put32(page, 4, owner);
        put16(page, format_.rowCountAt, static_cast<std::uint16_t>(records.size()));
        std::size_t end = format_.pageSize;
        for (std::size_t row = 0; row < records.size(); ++row) {
            const Bytes& record = records[row];
            // Row 0 ends at the page's end and each later row ends where the one before it starts.
            end -= record.size();
            std::copy(record.begin(), record.end(), page.begin() + static_cast<long>(end));
            put16(page, format_.rowOffsetsAt() + kRowOffsetSize * row,
                  static_cast<std::uint16_t>(end));
        }
        result.push_back(std::move(page));
    }
    return result;
}

}  // namespace velkaro::jet_writer
