// SPDX-License-Identifier: MIT
#pragma once
// The framing of Modbus TCP: each PDU follows a 7-byte MBAP header of its transaction id,
// the protocol id 0, the length of what follows the length (the unit id and the PDU, 2 to
// 254 bytes) and the unit id.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace velkaro::runtime::machine {

inline constexpr std::size_t kMbapHeader = 7;
inline constexpr int kLongestMbapLength = 254;  // the unit id and a PDU of 253 bytes

// The frame of `pdu` to `unit` with `transaction`.
std::vector<std::uint8_t> mbapFrame(std::uint16_t transaction, std::uint8_t unit,
                                    std::span<const std::uint8_t> pdu);

struct MbapFrame {
    std::uint16_t transaction;
    std::uint8_t unit;
    std::vector<std::uint8_t> pdu;
};

// A header that no frame can have: the stream can not be cut into frames any more.
class MbapFramingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Cuts the bytes received on one connection into frames.
class MbapReader {
  public:
    void append(std::span<const std::uint8_t> bytes);
    // The next whole frame; nothing while it is still incomplete. Throws MbapFramingError
    // with the reason ("a malformed answer: MBAP length 65535, not 2 to 254").
    std::optional<MbapFrame> next();
    // The bytes of a frame begun and not complete; 0 when none is.
    std::size_t pending() const { return buffer_.size(); }
    // The size of the frame begun, once its header is in; 0 before.
    std::size_t expected() const;

  private:
    std::vector<std::uint8_t> buffer_;
};

}  // namespace velkaro::runtime::machine
