// SPDX-License-Identifier: MIT
#pragma once
// Where the running program finds the files it ships with: below the prefix it is
// installed in (<prefix>/share/velkaro), or in the source tree when it runs from its build
// tree. The installed place is found relative to the executable, so that a tree installed
// or unpacked under any prefix works.

#include <filesystem>
#include <optional>

namespace velkaro::runtime {

// <prefix>/share/velkaro of the installation the running executable belongs to, or
// nothing when it runs from the build tree.
std::optional<std::filesystem::path> installedDataDirectory();

// The runtime's plug-ins (runtime/assembly/plugins.h): <prefix>/lib/velkaro of the
// installation the running executable belongs to, or the build tree's plug-in directory.
std::filesystem::path pluginDirectory();

// The page's fontconfig file (velkaro-fonts.conf).
std::filesystem::path fontConfigFile();

// The examples: the demo project (examples/demo-project) and the automation scripts
// (examples/scripts). Installed: absolute paths; in the build tree: relative to the
// source tree, as a developer types them there.
std::filesystem::path examplesDirectory();

}  // namespace velkaro::runtime
