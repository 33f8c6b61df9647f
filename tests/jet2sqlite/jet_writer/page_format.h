// SPDX-License-Identifier: MIT
#pragma once
// What differs between Jet 3 and Jet 4 pages, and the little-endian stores all pages use.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "jet_writer.h"

namespace velkaro::jet_writer {

struct PageFormat {
    JetVersion version;
    std::size_t pageSize;
    // Data and long-value pages: the row count, then one offset per row.
    std::size_t rowCountAt;
    // Row fields (column count, end of data, variable offsets): 1 byte in Jet 3, 2 in Jet 4.
    std::size_t rowFieldSize;
    // Table definition pages: where the row count and the table's kind stand, where the
    // column entries begin (no indexes before them), and the size of one entry.
    std::size_t tableRowCountAt;
    std::size_t tableKindAt;
    std::size_t columnsAt;
    std::size_t columnEntrySize;
    // The bitmap of a usage map record, in bytes.
    std::size_t usageBitmapSize;
    // The database header page is obscured from byte 0x18 over this many bytes.
    std::size_t obscuredHeaderSize;

    std::size_t rowOffsetsAt() const { return rowCountAt + 2; }
    bool jet4() const { return version == JetVersion::Jet4; }
};

inline const PageFormat& pageFormat(JetVersion version) {
    static const PageFormat jet3{JetVersion::Jet3, 2048, 8, 1, 12, 20, 43, 18, 128, 126};
    static const PageFormat jet4{JetVersion::Jet4, 4096, 12, 2, 16, 40, 63, 25, 64, 128};
    return version == JetVersion::Jet3 ? jet3 : jet4;
}

// A data pointer: a page number and a row on it.
inline std::uint32_t dataPointer(std::uint32_t page, std::size_t row) {
    return page << 8 | static_cast<std::uint32_t>(row);
}

inline void put8(Bytes& bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
}
inline void put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    put8(bytes, at, static_cast<std::uint8_t>(value));
    put8(bytes, at + 1, static_cast<std::uint8_t>(value >> 8));
}
inline void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, static_cast<std::uint16_t>(value));
    put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void append(Bytes& bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}
inline void append8(Bytes& bytes, std::uint8_t value) {
    bytes.push_back(value);
}
inline void append16(Bytes& bytes, std::uint16_t value) {
    append8(bytes, static_cast<std::uint8_t>(value));
    append8(bytes, static_cast<std::uint8_t>(value >> 8));
}
inline void append32(Bytes& bytes, std::uint32_t value) {
    append16(bytes, static_cast<std::uint16_t>(value));
    append16(bytes, static_cast<std::uint16_t>(value >> 16));
}
inline void append64(Bytes& bytes, std::uint64_t value) {
    append32(bytes, static_cast<std::uint32_t>(value));
    append32(bytes, static_cast<std::uint32_t>(value >> 32));
}
// A row field: one byte in Jet 3, two in Jet 4.
inline void appendRowField(Bytes& bytes, const PageFormat& format, std::size_t value) {
    if (value >= (std::size_t{1} << (8 * format.rowFieldSize)))
        throw std::invalid_argument("a row field of " + std::to_string(value) +
                                    " does not fit its " + std::to_string(format.rowFieldSize) +
                                    " byte(s)");
    if (format.rowFieldSize == 1)
        append8(bytes, static_cast<std::uint8_t>(value));
    else
        append16(bytes, static_cast<std::uint16_t>(value));
}

}  // namespace velkaro::jet_writer
