// SPDX-License-Identifier: MIT
#pragma once
// A small writer of placeable Windows metafiles: the Aldus header, the standard metafile
// header and the records that filled polygons need.

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

namespace velkaro::demo {

class WindowsMetafile {
  public:
    // A picture of `width` x `height` logical units, `unitsPerInch` of them to the inch.
    // The window origin is (0, 0) and its extent the picture's size.
    WindowsMetafile(int width, int height, int unitsPerInch);

    // Create a solid pen or brush; each returns the object's index in the metafile's object
    // table (the lowest free one, as a player assigns them).
    int createPen(QColor colour, int width);
    int createBrush(QColor colour);
    // A pen that draws nothing and a brush that fills nothing.
    int createInvisiblePen();
    int createHollowBrush();
    void select(int object);
    void deleteObject(int object);
    // A polygon in logical units, closed, outlined with the selected pen and filled with the
    // selected brush.
    void polygon(const std::vector<QPoint>& points);
    // A rectangle in logical units, drawn like a polygon.
    void rectangle(const QRect& area);

    // The complete file: headers, the records so far and the end-of-file record.
    QByteArray finish() const;

  private:
    void record(std::uint16_t function, const std::vector<std::uint16_t>& parameters);
    int takeObjectSlot();

    int width_;
    int height_;
    int unitsPerInch_;
    std::vector<std::uint16_t> records_;  // in 16-bit words, as the format counts
    std::vector<bool> slotUsed_;
    std::uint32_t largestRecord_ = 0;
};

}  // namespace velkaro::demo
