// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/panel_key.h"

#include "base/panel_look.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

QPushButton* addPanelKey(QGridLayout& grid, int row, int column, const QString& caption,
                         std::function<void()> action) {
    auto* key = new QPushButton(caption);
    key->setFocusPolicy(Qt::NoFocus);
    key->setFont(qtFont(host::Font{kPanelFont, 14}));
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QObject::connect(key, &QPushButton::clicked, key, [action = std::move(action)] { action(); });
    grid.addWidget(key, row, column);
    return key;
}

}  // namespace velkaro::runtime
