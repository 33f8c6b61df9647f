// SPDX-License-Identifier: MIT
#include "app/new_project.h"

#include <filesystem>
#include <stdexcept>

#include "make-demo-project/demo_project.h"

namespace velkaro::app {

// Checks that the target is absent or empty, creates it and has the demo code fill it, with a
// writer's exception turned into the returned message.
std::string writeNewProject(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing and is refused
    // below as no directory.
    if (fs::exists(fs::symlink_status(dir, error))) {
        if (!fs::is_directory(dir, error)) return dir + " exists and is no directory";
        if (!fs::is_empty(dir, error))
            return dir + " is not empty: a new project needs an empty directory";
    }
    fs::create_directories(dir, error);
    if (error) return "cannot create " + dir + ": " + error.message();
    try {
        demo::writeMinimalProject(dir);
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return {};
}

}  // namespace velkaro::app
