// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/panel_key.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

#include "base/panel_look.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

// The key is created without a parent; Qt gives it one when the grid belongs to a widget. With the
// key as the connection's context, `action` is dropped together with it.
QPushButton* addPanelKey(QGridLayout& grid, int row, int column, const QString& caption,
                         std::function<void()> action) {
    auto* key = new QPushButton(caption);
    key->setFocusPolicy(Qt::NoFocus);
    setDesignFont(*key, 14);
    key->setMinimumSize(kSmallestKey, kSmallestKey);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QObject::connect(key, &QPushButton::clicked, key, [action = std::move(action)] { action(); });
    grid.addWidget(key, row, column);
    return key;
}

namespace {
constexpr const char* kDesignPoints = "velkaroDesignPoints";
}

// The points are also kept as a property, since scaleDialogFonts() replaces the font's size.
void setDesignFont(QWidget& part, float points) {
    part.setProperty(kDesignPoints, points);
    part.setFont(qtFont(host::Font{kPanelFont, points}));
}

// Reaches parts at any depth, but only those already in the dialog. Sizes start from the stored
// points, so repeated calls do not add up.
void scaleDialogFonts(QWidget& dialog, double scale) {
    constexpr double kSmallestPage = 600.0 / 1024.0;
    const double growth = std::max(1.0, scale / kSmallestPage);
    for (QWidget* part : dialog.findChildren<QWidget*>()) {
        const QVariant points = part->property(kDesignPoints);
        if (!points.isValid()) continue;
        QFont font = part->font();
        // Points become pixels at 96 per inch: 14 points give 19 pixels on the smallest page, 32
        // at scale 1.
        font.setPixelSize(static_cast<int>(std::lround(points.toFloat() * 96 / 72 * growth)));
        part->setFont(font);
    }
}

}  // namespace velkaro::runtime
