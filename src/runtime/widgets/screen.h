// SPDX-License-Identifier: MIT
#pragma once
// The screen's twips per pixel.

#include "host/services.h"

namespace velkaro::runtime {

// A fixed scale: 15 twips per pixel (96 dots per inch) in script runs, so that their
// output does not depend on the machine.
class FixedScreen : public host::Screen {
  public:
    explicit FixedScreen(float twipsPerPixel = 15) : twipsPerPixel_(twipsPerPixel) {}
    float twipsPerPixelX() override { return twipsPerPixel_; }
    float twipsPerPixelY() override { return twipsPerPixel_; }

  private:
    float twipsPerPixel_;
};

// The primary screen of the running Qt application: 1440 twips per inch over its logical
// dots per inch (15 at 96 dpi); 15 when there is no screen.
class PrimaryScreen : public host::Screen {
  public:
    float twipsPerPixelX() override;
    float twipsPerPixelY() override;
};

}  // namespace velkaro::runtime
