// SPDX-License-Identifier: MIT
#include "make-demo-project/footer_metafiles.h"

#include <vector>

#include "make-demo-project/wmf_writer.h"

namespace velkaro::demo {
namespace {

// Logical units are twips, 15 to the pixel at 96 dots per inch, as on the page.
constexpr int kTwipsPerPixel = 15;
constexpr int kSizePixels = 64;

// One filled polygon, given in pixels of the 64-pixel design.
QByteArray symbol(QColor fill, QColor outline, const std::vector<QPoint>& designPoints) {
    constexpr int kSize = kSizePixels * kTwipsPerPixel;
    WindowsMetafile metafile(kSize, kSize, 1440);

    // An invisible rectangle over the whole frame: players that fit what a metafile draws
    // into the space they are given then keep the symbol's margins and proportions.
    const int invisiblePen = metafile.createInvisiblePen();
    const int hollowBrush = metafile.createHollowBrush();
    metafile.select(invisiblePen);
    metafile.select(hollowBrush);
    metafile.rectangle(QRect(0, 0, kSize, kSize));
    metafile.deleteObject(hollowBrush);
    metafile.deleteObject(invisiblePen);

    const int pen = metafile.createPen(outline, kTwipsPerPixel);
    const int brush = metafile.createBrush(fill);
    metafile.select(pen);
    metafile.select(brush);
    std::vector<QPoint> points;
    for (const QPoint& p : designPoints) points.push_back(p * kTwipsPerPixel);
    metafile.polygon(points);
    metafile.deleteObject(brush);
    metafile.deleteObject(pen);
    return metafile.finish();
}

}  // namespace

QByteArray okMetafile() {
    return symbol(QColor(0, 170, 0), QColor(0, 90, 0),
                  {{8, 32}, {15, 25}, {26, 36}, {49, 13}, {56, 20}, {26, 50}});
}

QByteArray escMetafile() {
    return symbol(QColor(210, 20, 20), QColor(120, 0, 0),
                  {{10, 16},
                   {16, 10},
                   {32, 26},
                   {48, 10},
                   {54, 16},
                   {38, 32},
                   {54, 48},
                   {48, 54},
                   {32, 38},
                   {16, 54},
                   {10, 48},
                   {26, 32}});
}

}  // namespace velkaro::demo
