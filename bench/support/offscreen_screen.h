// SPDX-License-Identifier: MIT
#pragma once
// Qt's offscreen platform with a screen of a given size, so that a page drawn offscreen is
// drawn at its own size, as on a panel: the platform's own screen (800 x 800) is smaller
// than the larger pages, and a window smaller than its page shows the page scaled down.

#include <string>

namespace velkaro::bench {

class OffscreenScreen {
  public:
    // Writes the platform's configuration of one screen of `width` x `height` pixels at
    // 96 dots per inch into a temporary file, removed with this object. Throws
    // std::runtime_error when it cannot be written.
    OffscreenScreen(int width, int height);
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

    // The value of QT_QPA_PLATFORM that selects it.
    const std::string& platform() const { return platform_; }

  private:
    std::string file_;
    std::string platform_;
};

}  // namespace velkaro::bench
