// SPDX-License-Identifier: MIT
#include "app/window/held_message_boxes.h"

#include <QTimer>
#include <QWidget>

namespace velkaro::app {

// Stands in for the platform's message boxes until showOver(), which replays the held texts from
// the event loop.
HeldMessageBoxes::HeldMessageBoxes() {
    host::Services services = host::platform().services;
    services.messages = this;
    scope_.emplace(services);
}

void HeldMessageBoxes::showOver(QWidget& window) {
    // Ended first, so that the replay reaches the platform's own boxes.
    scope_.reset();
    if (held_.empty()) return;
    QTimer::singleShot(0, &window, [texts = std::move(held_)] {
        for (const std::string& text : texts) host::platform().messages().show(text);
    });
    held_.clear();
}

}  // namespace velkaro::app
