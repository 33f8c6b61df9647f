// SPDX-License-Identifier: MIT
#pragma once
// velkaro-panel --new-project DIR: a minimal, working HMI project to start from.

#include <string>

namespace velkaro::app {

// Writes the minimal project into `dir`, which must not exist or be an empty directory.
// Returns "" or one line that says why nothing (or, on a failing write, not everything)
// was written.
std::string writeNewProject(const std::string& dir);

}  // namespace velkaro::app
