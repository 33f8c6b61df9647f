// SPDX-License-Identifier: MIT
#pragma once
// The keys of the engineer's views: large enough for a finger on a touch panel.

#include <QPushButton>

namespace velkaro::app {

inline constexpr int kViewKeyWidth = 120;
inline constexpr int kViewKeyHeight = 48;  // touch targets want 44 to 48 pixels

// A key of a view, at least kViewKeyWidth x kViewKeyHeight.
inline QPushButton* viewKey(const QString& text, QWidget* parent) {
    auto* key = new QPushButton(text, parent);
    key->setMinimumSize(kViewKeyWidth, kViewKeyHeight);
    return key;
}

}  // namespace velkaro::app
