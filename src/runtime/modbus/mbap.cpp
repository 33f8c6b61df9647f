// SPDX-License-Identifier: MIT
#include "runtime/modbus/mbap.h"

#include <algorithm>
#include <string>

namespace velkaro::runtime::machine {

namespace {

// Builds and cuts MBAP frames, whose 16-bit fields are high byte first. Received bytes gather in
// one buffer through append(); next() checks the header and takes one whole frame off the front,
// so several calls may be needed to drain it. get16() checks no bounds: its callers must hold at +
// 2 bytes.
unsigned get16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<unsigned>(bytes[at]) << 8 | bytes[at + 1];
}

}  // namespace

std::vector<std::uint8_t> mbapFrame(std::uint16_t transaction, std::uint8_t unit,
                                    std::span<const std::uint8_t> pdu) {
    // Counts the unit id too: a PDU of 5 bytes gives length 6 in a frame of 12 bytes.
    const auto length = static_cast<unsigned>(pdu.size() + 1);
    std::vector<std::uint8_t> frame(kMbapHeader + pdu.size());
    frame[0] = static_cast<std::uint8_t>(transaction >> 8);
    frame[1] = static_cast<std::uint8_t>(transaction & 0xff);
    // bytes 2 and 3, the protocol, stay 0
    frame[4] = static_cast<std::uint8_t>(length >> 8);
    frame[5] = static_cast<std::uint8_t>(length & 0xff);
    frame[6] = unit;
    std::copy(pdu.begin(), pdu.end(), frame.begin() + kMbapHeader);
    return frame;
}

void MbapReader::append(std::span<const std::uint8_t> bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::size_t MbapReader::expected() const {
    // The 6 bytes up to and including the length field are not counted by it.
    return buffer_.size() < kMbapHeader ? 0 : 6 + get16(buffer_, 4);
}

std::optional<MbapFrame> MbapReader::next() {
    if (buffer_.size() < kMbapHeader) return std::nullopt;
    const unsigned protocol = get16(buffer_, 2);
    const unsigned length = get16(buffer_, 4);
    if (protocol != 0) {
        throw MbapFramingError("a malformed answer: MBAP protocol id " + std::to_string(protocol) +
                               ", not 0");
    }
    // Checked before waiting for the body, so a bad length fails at once; the buffer is kept, so
    // another call throws again.
    if (length < 2 || length > kLongestMbapLength) {
        throw MbapFramingError("a malformed answer: MBAP length " + std::to_string(length) +
                               ", not 2 to " + std::to_string(kLongestMbapLength));
    }
    if (buffer_.size() < expected()) return std::nullopt;
    MbapFrame frame{static_cast<std::uint16_t>(get16(buffer_, 0)), buffer_[6],
                    std::vector<std::uint8_t>(buffer_.begin() + kMbapHeader,
                                              buffer_.begin() + static_cast<long>(expected()))};
    // Bytes of a following frame move to the front for the next call.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(expected()));
    return frame;
}

}  // namespace velkaro::runtime::machine
