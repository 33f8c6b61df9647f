// SPDX-License-Identifier: MIT
#pragma once
// The message boxes of the page's creation and first showing, held back until the page
// stands in its shown window, so that an error at start-up (a damaged file, a settings
// fault, a machine out of reach) stands over the page and not over an empty screen. While
// the boxes are held the page goes on as if OK had been pressed, as in a script run; the
// boxes are then shown in their order over the window, from the event loop.

#include <optional>
#include <string>
#include <vector>

#include "host/platform.h"
#include "host/services.h"

class QWidget;

namespace velkaro::app {

class HeldMessageBoxes : public host::MessageBoxes {
  public:
    // Holds every box asked for through the platform from now on.
    HeldMessageBoxes();
    ~HeldMessageBoxes() override = default;
    HeldMessageBoxes(const HeldMessageBoxes&) = delete;
    HeldMessageBoxes& operator=(const HeldMessageBoxes&) = delete;

    void show(const std::string& text) override { held_.push_back(text); }
    // Ends the hold and shows the boxes held, over `window`, once the event loop runs
    // (after `window` went, none).
    void showOver(QWidget& window);

  private:
    std::vector<std::string> held_;
    std::optional<host::PlatformScope> scope_;  // the platform's services with these boxes
};

}  // namespace velkaro::app
