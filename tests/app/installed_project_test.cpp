// SPDX-License-Identifier: MIT
// A project inside the installation's data directory is refused, however it is named; one
// beside it is run.

#include "app/installed_project.h"

#include <gtest/gtest.h>

#include "../support/temp_dir.h"

namespace velkaro::app {
namespace {

namespace fs = std::filesystem;

// Lays out an installation and its surroundings in a temporary directory and asks
// refusedAsInstalled about project paths inside and outside it. Inside, the spelling must not
// matter: a trailing slash, "..", a symbolic link or a directory that does not exist yet.
TEST(InstalledProject, AProjectInsideTheInstallationIsRefusedHoweverNamed) {
    const testing::TempDir dir;
    const fs::path data = dir.path() / "usr/share/velkaro";
    fs::create_directories(data / "examples/demo-project");
    // Begins with the same letters as the data directory but is its neighbour; comparing the paths
    // as plain text would refuse it.
    fs::create_directories(dir.path() / "usr/share/velkaro-old/project");
    fs::create_directory_symlink(data / "examples", dir.path() / "examples-link");
    const struct {
        fs::path project;
        bool refused;
    } cases[] = {
        {data / "examples/demo-project", true},
        {data / "examples/demo-project/", true},
        {data / "examples/../examples/demo-project", true},
        {dir.path() / "examples-link/demo-project", true},
        {data / "examples/not-yet-there", true},
        {dir.path() / "usr/share/velkaro-old/project", false},
        {dir.path() / "project", false},
    };
    for (const auto& [project, refused] : cases) {
        SCOPED_TRACE(project.string());
        const std::string refusal = refusedAsInstalled(project, data);
        EXPECT_EQ(!refusal.empty(), refused);
        if (refused) {
            // The refusal offers a copy command with the project's path as it was given.
            EXPECT_NE(refusal.find("cp -r " + project.string()), std::string::npos);
        }
    }
    // Without a known data directory nothing is refused.
    EXPECT_EQ(refusedAsInstalled(data / "examples/demo-project", std::nullopt), "");
}

}  // namespace
}  // namespace velkaro::app
