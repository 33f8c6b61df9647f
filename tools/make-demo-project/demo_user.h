// SPDX-License-Identifier: MIT
#pragma once
// The demo project's one user, documented in docs/deployment.md so that the login can be
// tried: "demo", access level 3, secret 1234. A project of a machine never ships it.

#include <filesystem>

namespace velkaro::demo {

// Writes the users file at `path` (mode 0600) with the demo user, hashed with a fixed salt
// so that writing it again gives the same bytes.
void writeDemoUser(const std::filesystem::path& path);

}  // namespace velkaro::demo
