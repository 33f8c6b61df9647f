// SPDX-License-Identifier: MIT
#include "runtime/widgets/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace velkaro::runtime {

namespace {

constexpr float kTwipsPerInch = 1440;
constexpr float kDefaultTwipsPerPixel = 15;

template <class Dpi>
float twipsPerPixel(Dpi dpiOf) {
    // The cast gives null both without an application and with a QCoreApplication that has no GUI;
    // primaryScreen() is asked only when a QGuiApplication exists.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (screen == nullptr) return kDefaultTwipsPerPixel;
    const double dpi = dpiOf(*screen);
    // At 120 dots per inch this gives 1440 / 120 = 12. A resolution of zero or less falls back to
    // 15 instead of being divided by.
    return dpi > 0 ? kTwipsPerInch / static_cast<float>(dpi) : kDefaultTwipsPerPixel;
}

}  // namespace

float PrimaryScreen::twipsPerPixelX() {
    return twipsPerPixel([](const QScreen& s) { return s.logicalDotsPerInchX(); });
}

float PrimaryScreen::twipsPerPixelY() {
    return twipsPerPixel([](const QScreen& s) { return s.logicalDotsPerInchY(); });
}

}  // namespace velkaro::runtime
