// SPDX-License-Identifier: MIT
#pragma once
// The keys of the maker's dialogs (entry mask, definition input) and of the message boxes:
// push buttons that never take the focus from their dialog, each at least kSmallestKey
// pixels a side, a finger's width.

#include <QGridLayout>
#include <QPushButton>
#include <functional>

namespace velkaro::runtime {

inline constexpr int kSmallestKey = 48;

// Adds a key with `caption` to `grid` at `row`, `column`; `action` runs when the operator
// clicks it. Its font follows the dialog's size.
QPushButton* addPanelKey(QGridLayout& grid, int row, int column, const QString& caption,
                         std::function<void()> action);

// A part of a dialog whose text is `points` large on the smallest page (800 x 600).
void setDesignFont(QWidget& part, float points);
// Gives every part of `dialog` that has a design font that font grown as the dialog is
// larger than on the smallest page: `scale` is the dialog's size over its design size at
// 1280, which is 600 / 1024 on the smallest page. The dialogs' texts so grow with the page.
void scaleDialogFonts(QWidget& dialog, double scale);

}  // namespace velkaro::runtime
