// SPDX-License-Identifier: MIT
#pragma once
// A test's copy of the demo project. The demo ships at the operator's access level 0; the
// copy starts at the engineer's level 5, for which the page's tests are written (a test of
// another level sets it).

#include <filesystem>
#include <stdexcept>
#include <string>

#include "files.h"

namespace velkaro::testing {

inline void copyDemoProjectAtEngineersLevel(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(VELKARO_SOURCE_DIR) / "examples/demo-project", target,
             fs::copy_options::recursive);
    const fs::path settings = target / "velkaro-project.ini";
    const std::string shipped = "Ch-1.intern<.passwort>=Integer 0";
    std::string text = readFile(settings);
    const std::size_t at = text.find(shipped);
    if (at == std::string::npos) throw std::runtime_error(shipped + " not in " + settings.string());
    text.replace(at, shipped.size(), "Ch-1.intern<.passwort>=Integer 5");
    writeFile(settings, text);
}

}  // namespace velkaro::testing
