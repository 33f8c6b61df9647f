// SPDX-License-Identifier: MIT
#include "make-demo-project/wmf_writer.h"

#include <algorithm>

namespace velkaro::demo {
namespace {

// Builds a placeable Windows metafile in memory as a run of 16-bit words. The constructor queues
// the window records, each later call appends one record through record(), and finish() adds the
// headers and the end record and turns the words into bytes. slotUsed_ mirrors the object table a
// player fills while replaying, so creating and deleting must update it in step with the records.
// A shape is drawn with the pen and brush selected before it.
enum Function : std::uint16_t {
    kEof = 0x0000,
    kSetWindowOrg = 0x020b,
    kSetWindowExt = 0x020c,
    kSelectObject = 0x012d,
    kDeleteObject = 0x01f0,
    kCreatePenIndirect = 0x02fa,
    kCreateBrushIndirect = 0x02fc,
    kPolygon = 0x0324,
    kRectangle = 0x041b,
};

// Marks the file as placeable. Low word and low byte go first, so the file begins with the bytes
// D7 CD C6 9A.
constexpr std::uint32_t kPlaceableKey = 0x9ac6cdd7;
constexpr std::uint16_t kSolid = 0;      // PS_SOLID and BS_SOLID
constexpr std::uint16_t kNullPen = 5;    // PS_NULL
constexpr std::uint16_t kNullBrush = 1;  // BS_NULL
// The record size takes two words and the function number one.
constexpr std::uint16_t kRecordHeaderWords = 3;

// Keeps the low 16 bits, so -1 becomes 0xffff. Coordinates must lie between -32768 and 32767, as
// higher bits are dropped without an error.
std::uint16_t word(int value) {
    return static_cast<std::uint16_t>(value);
}
std::uint16_t low(std::uint32_t value) {
    return static_cast<std::uint16_t>(value & 0xffff);
}
std::uint16_t high(std::uint32_t value) {
    return static_cast<std::uint16_t>(value >> 16);
}

// COLORREF: 0x00BBGGRR.
std::uint32_t colorRef(QColor colour) {
    // Red 255, green 128, blue 0 gives 0x000080ff. Alpha is not stored.
    return static_cast<std::uint32_t>(colour.red()) |
           static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

void appendWords(QByteArray& bytes, const std::vector<std::uint16_t>& words) {
    for (const std::uint16_t w : words) {
        // Splitting by hand gives low byte first on any host: 0x0324 becomes 24 03.
        bytes.push_back(static_cast<char>(w & 0xff));
        bytes.push_back(static_cast<char>(w >> 8));
    }
}

}  // namespace

WindowsMetafile::WindowsMetafile(int width, int height, int unitsPerInch)
    : width_(width), height_(height), unitsPerInch_(unitsPerInch) {
    record(kSetWindowOrg, {0, 0});  // y before x, as the format orders them
    record(kSetWindowExt, {word(height_), word(width_)});
}

int WindowsMetafile::createPen(QColor colour, int width) {
    const std::uint32_t ref = colorRef(colour);
    // The pen width is stored as a point: its x is the width, and the 0 after it is the y, which
    // players ignore.
    record(kCreatePenIndirect, {kSolid, word(width), 0, low(ref), high(ref)});
    return takeObjectSlot();
}

int WindowsMetafile::createBrush(QColor colour) {
    const std::uint32_t ref = colorRef(colour);
    record(kCreateBrushIndirect, {kSolid, low(ref), high(ref), 0});
    return takeObjectSlot();
}

int WindowsMetafile::createInvisiblePen() {
    // Even a pen that draws nothing takes a slot in the player's table, so it needs an index like
    // the others.
    record(kCreatePenIndirect, {kNullPen, 0, 0, 0, 0});
    return takeObjectSlot();
}

int WindowsMetafile::createHollowBrush() {
    record(kCreateBrushIndirect, {kNullBrush, 0, 0, 0});
    return takeObjectSlot();
}

void WindowsMetafile::select(int object) {
    record(kSelectObject, {word(object)});
}

void WindowsMetafile::deleteObject(int object) {
    record(kDeleteObject, {word(object)});
    // Frees the index for the next create call, which is also where a player puts its next object.
    slotUsed_.at(static_cast<std::size_t>(object)) = false;
}

void WindowsMetafile::polygon(const std::vector<QPoint>& points) {
    // The point count comes first, then x before y, unlike the window records. A triangle makes 7
    // parameters, a record of 10 words.
    std::vector<std::uint16_t> parameters{word(static_cast<int>(points.size()))};
    for (const QPoint& p : points) {
        parameters.push_back(word(p.x()));
        parameters.push_back(word(p.y()));
    }
    record(kPolygon, parameters);
}

// Adds width and height itself because QRect::right() and bottom() lie one less. An area at (10,
// 20) sized 30 x 40 is stored as 60, 40, 20, 10.
void WindowsMetafile::rectangle(const QRect& area) {
    // Bottom, right, top, left: the format lists the corners backwards.
    record(kRectangle, {word(area.y() + area.height()), word(area.x() + area.width()),
                        word(area.y()), word(area.x())});
}

QByteArray WindowsMetafile::finish() const {
    // Works on a copy, so more records can follow and finish() can be called again without a
    // second end record.
    std::vector<std::uint16_t> body = records_;
    body.insert(body.end(), {kRecordHeaderWords, 0, kEof});
    const std::uint32_t largest = std::max<std::uint32_t>(largestRecord_, kRecordHeaderWords);

    std::vector<std::uint16_t> placeable{low(kPlaceableKey),
                                         high(kPlaceableKey),
                                         0,  // no handle
                                         0,
                                         0,
                                         word(width_),
                                         word(height_),  // bounding box
                                         word(unitsPerInch_),
                                         0,
                                         0};  // reserved
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the ten words before it, so it must be taken once they are all in
    // place.
    for (const std::uint16_t w : placeable) checksum ^= w;
    placeable.push_back(checksum);

    constexpr std::uint16_t kHeaderWords = 9;
    // Counts the standard header and the records but not the placeable header. With nothing drawn
    // it is 9 + 5 + 5 + 3 = 22.
    const std::uint32_t totalWords = kHeaderWords + static_cast<std::uint32_t>(body.size());
    // The object count is the most slots in use at one time, since slotUsed_ grows only when none
    // is free and never shrinks.
    const std::vector<std::uint16_t> header{1,  // a metafile in memory, not on disk
                                            kHeaderWords,
                                            0x0300,  // version 3.0
                                            low(totalWords),
                                            high(totalWords),
                                            word(static_cast<int>(slotUsed_.size())),
                                            low(largest),
                                            high(largest),
                                            0};  // unused

    QByteArray bytes;
    appendWords(bytes, placeable);
    appendWords(bytes, header);
    appendWords(bytes, body);
    return bytes;
}

void WindowsMetafile::record(std::uint16_t function, const std::vector<std::uint16_t>& parameters) {
    // The size includes the record's own header, as players step by it to the next record:
    // selecting an object takes 4 words.
    const std::uint32_t size = kRecordHeaderWords + static_cast<std::uint32_t>(parameters.size());
    records_.insert(records_.end(), {low(size), high(size), function});
    records_.insert(records_.end(), parameters.begin(), parameters.end());
    largestRecord_ = std::max(largestRecord_, size);
}

int WindowsMetafile::takeObjectSlot() {
    // Searches from the front: with 0, 1 and 2 in use and 1 deleted, the next objects get 1 and
    // then 3.
    const auto free = std::find(slotUsed_.begin(), slotUsed_.end(), false);
    if (free != slotUsed_.end()) {
        *free = true;
        return static_cast<int>(free - slotUsed_.begin());
    }
    slotUsed_.push_back(true);
    return static_cast<int>(slotUsed_.size()) - 1;
}

}  // namespace velkaro::demo
