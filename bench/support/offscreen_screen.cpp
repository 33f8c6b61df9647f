// SPDX-License-Identifier: MIT
#include "support/offscreen_screen.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace velkaro::bench {

// Writes a one-screen JSON configuration to a uniquely named temporary file and builds the
// platform string that points Qt at it. The destructor removes the file, so the object has to live
// until Qt has read it.
OffscreenScreen::OffscreenScreen(int width, int height) {
    file_ = (std::filesystem::temp_directory_path() / "velkaro-screen-XXXXXX.json").string();
    // The 5 is the length of ".json": mkstemps fills in the six X before that suffix in place, so
    // file_ then holds the real name.
    const int fd = mkstemps(file_.data(), 5);
    if (fd < 0) throw std::runtime_error("no temporary file for the offscreen screen");
    const std::string configuration =
        "{\"screens\": [{\"name\": \"panel\", \"x\": 0, \"y\": 0, \"width\": " +
        std::to_string(width) + ", \"height\": " + std::to_string(height) +
        ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
    const bool written = write(fd, configuration.data(), configuration.size()) ==
                         static_cast<ssize_t>(configuration.size());
    close(fd);
    if (!written) {
        // The destructor does not run for a constructor that throws, so the file is removed here.
        unlink(file_.c_str());
        throw std::runtime_error("cannot write " + file_);
    }
    platform_ = "offscreen:configfile=" + file_;
}

OffscreenScreen::~OffscreenScreen() {
    unlink(file_.c_str());
}

}  // namespace velkaro::bench
