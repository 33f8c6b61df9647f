// SPDX-License-Identifier: MIT
// What a machine sends the link, however malformed: the bytes of a Modbus TCP connection
// cut into frames in pieces of any size, and each frame's PDU checked as the answer to a
// read and to a write. A framing error is refused, never a crash; an answer that passes
// the checks of a read holds exactly the quantity it asked.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/modbus/mbap.h"
#include "runtime/modbus/pdu.h"

using namespace velkaro::runtime::machine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte gives the size of the pieces the stream arrives in.
    const std::size_t piece = data[0] % 16 + 1;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const std::uint16_t word[] = {0x1234};
    const Request requests[] = {
        readRequest(RegisterKind::HoldingRegister, 0, 3),
        readRequest(RegisterKind::Coil, 0, 10),
        writeRequest(RegisterKind::HoldingRegister, 5, word),
        maskWriteRequest(8, 3, true),
    };
    MbapReader reader;
    try {
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.append(stream.subspan(at, std::min(piece, stream.size() - at)));
            while (auto frame = reader.next()) {
                for (const Request& request : requests) {
                    const Answer answer = checkAnswer(request, frame->pdu);
                    const bool read = request.quantity > 0;
                    if (!answer.fault && read &&
                        answer.words.size() != static_cast<std::size_t>(request.quantity))
                        std::abort();
                    if (!answer.fault && !read && !answer.words.empty()) std::abort();
                }
            }
        }
    } catch (const MbapFramingError&) {
    }
    return 0;
}
