// SPDX-License-Identifier: MIT
#pragma once
// The keys of the maker's dialogs (entry mask, definition input): push buttons that never
// take the focus from their dialog.

#include <QGridLayout>
#include <QPushButton>
#include <functional>

namespace velkaro::runtime {

// Adds a key with `caption` to `grid` at `row`, `column`; `action` runs when the operator
// clicks it.
QPushButton* addPanelKey(QGridLayout& grid, int row, int column, const QString& caption,
                         std::function<void()> action);

}  // namespace velkaro::runtime
