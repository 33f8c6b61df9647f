// SPDX-License-Identifier: MIT
#include "app/installed_project.h"

#include <algorithm>

namespace velkaro::app {

namespace fs = std::filesystem;

// Compares the project's resolved path with the installation's, component by component, and
// returns a refusal with a copy command when the project is the data directory or lies below it.
std::string refusedAsInstalled(const fs::path& project, const std::optional<fs::path>& installed) {
    if (!installed || project.empty()) return {};
    std::error_code placeFailed, dataFailed;
    const fs::path place = fs::weakly_canonical(fs::absolute(project), placeFailed);
    const fs::path data = fs::weakly_canonical(*installed, dataFailed);
    if (placeFailed || dataFailed) return {};
    // Whole components only: share/velkaro-old is no part of share/velkaro.
    const auto [inData, inPlace] =
        std::mismatch(data.begin(), data.end(), place.begin(), place.end());
    // With data /usr/share/velkaro and place /usr/share/velkaro/demo, all components of data
    // match, inData reaches the end and the project is refused.
    if (inData != data.end()) return {};
    return "the project " + project.string() +
           " is part of the installation, which a run never writes; copy it and run the copy, "
           "for example:\n  cp -r " +
           project.string() + " ~/velkaro-project\n  velkaro-panel --project ~/velkaro-project";
}

}  // namespace velkaro::app
