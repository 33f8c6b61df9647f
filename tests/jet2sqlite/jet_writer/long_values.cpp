// SPDX-License-Identifier: MIT
#include "long_values.h"

#include <algorithm>

namespace velkaro::jet_writer {

namespace {

constexpr std::uint32_t kInline = 0x80000000;
constexpr std::uint32_t kOneRecord = 0x40000000;
constexpr std::uint32_t kChain = 0;
// The upper two bits of the length word tell how the value is stored, which leaves 30 bits for the
// length itself.
constexpr std::uint32_t kLengthLimit = 0x3fffffff;
// Values up to this length stay in their row.
constexpr std::size_t kInlineLimit = 64;
constexpr std::size_t kPointerSize = 4;

// Builds the 12 bytes a row holds for a long value: length with storage bits, pointer, and four
// zero bytes.
Bytes field(std::size_t length, std::uint32_t storage, std::uint32_t pointer) {
    Bytes bytes;
    append32(bytes, static_cast<std::uint32_t>(length) | storage);
    append32(bytes, pointer);
    append32(bytes, 0);
    return bytes;
}

}  // namespace

// `place.page` counts from the first page of these records; adding `firstPage_` makes it a page
// number of the file.
std::uint32_t LongValues::pointerTo(RowPages::Place place) const {
    return dataPointer(firstPage_ + static_cast<std::uint32_t>(place.page), place.row);
}

Bytes LongValues::store(const Bytes& value) {
    if (value.size() > kLengthLimit)
        throw std::invalid_argument("a long value of " + std::to_string(value.size()) +
                                    " bytes is too long");
    if (value.size() <= kInlineLimit) {
        Bytes bytes = field(value.size(), kInline, 0);
        append(bytes, value);
        return bytes;
    }
    if (value.size() <= records_.maxRecordSize())
        return field(value.size(), kOneRecord, pointerTo(records_.add(value)));

    // Each piece gives up four bytes to its pointer. If a record held 2000 bytes, a value of 5000
    // would split into 1996, 1996 and 1008.
    const std::size_t piece = records_.maxRecordSize() - kPointerSize;
    std::vector<RowPages::Place> places;
    for (std::size_t at = 0; at < value.size(); at += piece) {
        const std::size_t size = std::min(piece, value.size() - at);
        Bytes record(kPointerSize, 0);  // the pointer to the next piece, 0 for the last
        record.insert(record.end(), value.begin() + static_cast<long>(at),
                      value.begin() + static_cast<long>(at + size));
        places.push_back(records_.add(std::move(record)));
    }
    // The pointers are set in a second pass, because a piece's place is known only once it has
    // been added. The last piece keeps its 0, which ends the chain.
    for (std::size_t i = 0; i + 1 < places.size(); ++i)
        put32(records_.record(places[i]), 0, pointerTo(places[i + 1]));
    return field(value.size(), kChain, pointerTo(places.front()));
}

std::vector<std::uint32_t> LongValues::pageNumbers() const {
    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 0; i < records_.pageCount(); ++i)
        numbers.push_back(firstPage_ + static_cast<std::uint32_t>(i));
    return numbers;
}

}  // namespace velkaro::jet_writer
