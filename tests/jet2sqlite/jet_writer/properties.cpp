// SPDX-License-Identifier: MIT
#include "properties.h"

#include "jet_text.h"

namespace velkaro::jet_writer {

namespace {

constexpr std::uint16_t kNamesChunk = 0x0080;
constexpr std::uint16_t kObjectValuesChunk = 0x0000;
constexpr std::size_t kChunkHeaderSize = 6;  // length, type
constexpr std::size_t kEntryHeaderSize = 8;  // length, DDL flag, type, name index, value length

Bytes chunk(std::uint16_t type, const Bytes& content) {
    Bytes bytes;
    append32(bytes, static_cast<std::uint32_t>(kChunkHeaderSize + content.size()));
    append16(bytes, type);
    append(bytes, content);
    return bytes;
}

}  // namespace

Bytes propertyBlock(const PageFormat& format, const std::vector<Property>& properties) {
    Bytes block = format.jet4() ? Bytes{'M', 'R', '2', 0} : Bytes{'K', 'K', 'D', 0};
    Bytes names;
    Bytes values;
    // The values' own header: its length and the name of the object (none: the object
    // the entry describes).
    append32(values, 6);
    append16(values, 0);
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const Bytes name = storedName(format, properties[i].name);
        append16(names, static_cast<std::uint16_t>(name.size()));
        append(names, name);
        const Bytes text = storedName(format, properties[i].text);
        append16(values, static_cast<std::uint16_t>(kEntryHeaderSize + text.size()));
        append8(values, 0);
        append8(values, static_cast<std::uint8_t>(ColumnType::Text));
        append16(values, static_cast<std::uint16_t>(i));
        append16(values, static_cast<std::uint16_t>(text.size()));
        append(values, text);
    }
    append(block, chunk(kNamesChunk, names));
    append(block, chunk(kObjectValuesChunk, values));
    return block;
}

}  // namespace velkaro::jet_writer
