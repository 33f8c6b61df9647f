// SPDX-License-Identifier: MIT
#include "runtime/core/installation.h"

namespace velkaro::runtime {

namespace fs = std::filesystem;

std::optional<fs::path> installedDataDirectory() {
    std::error_code error;
    // The link names the running executable whatever the working directory; if it cannot be read,
    // the program counts as not installed.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    const fs::path data = executable.parent_path() / VELKARO_DATADIR_FROM_BINDIR;
    // The font file marks an installation; passing `error` makes a failed check return false
    // instead of throwing.
    if (!fs::is_regular_file(data / "velkaro-fonts.conf", error)) return std::nullopt;
    // Folds ".." by text alone, so "/opt/bin/../share" becomes "/opt/share".
    return data.lexically_normal();
}

fs::path pluginDirectory() {
    if (const auto data = installedDataDirectory())
        return (*data / VELKARO_LIBDIR_FROM_DATADIR).lexically_normal();
    return VELKARO_PLUGIN_BUILD_DIR;
}

fs::path fontConfigFile() {
    if (const auto data = installedDataDirectory()) return *data / "velkaro-fonts.conf";
    return fs::path(VELKARO_SOURCE_DIR) / "src/runtime/widgets/fonts/velkaro-fonts.conf";
}

fs::path examplesDirectory() {
    if (const auto data = installedDataDirectory()) return *data / "examples";
    return "examples";
}

}  // namespace velkaro::runtime
