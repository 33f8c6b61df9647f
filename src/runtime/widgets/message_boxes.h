// SPDX-License-Identifier: MIT
#pragma once
// Message boxes with an OK button only.

#include <string>
#include <utility>
#include <vector>

#include "host/services.h"

namespace velkaro::runtime {

// In a window: a modal box titled "Velkaro" over the active window (or, none active yet,
// the run's shown window), its OK key of a finger's size; show() returns when the operator
// pressed OK.
class ModalMessageBoxes : public host::MessageBoxes {
  public:
    void show(const std::string& text) override;
};

// In a script run: each box is recorded instead of shown, and show() returns at once, as
// if OK had been pressed.
class RecordedMessageBoxes : public host::MessageBoxes {
  public:
    void show(const std::string& text) override { shown_.push_back(text); }
    // The texts shown since the last call, in order.
    std::vector<std::string> take() { return std::exchange(shown_, {}); }

  private:
    std::vector<std::string> shown_;
};

}  // namespace velkaro::runtime
