// SPDX-License-Identifier: MIT
#include "support/demo_project_copy.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace velkaro::bench {

namespace fs = std::filesystem;

DemoProjectCopy::DemoProjectCopy() {
    std::string pattern = (fs::temp_directory_path() / "velkaro-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the new directory's path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    root_ = pattern;
    try {
        fs::copy(VELKARO_DEMO_PROJECT, project(), fs::copy_options::recursive);
        fs::create_directories(driveC());
    } catch (...) {
        // No destructor runs after a constructor throws, so a partial copy has to be removed here.
        fs::remove_all(root_);
        throw;
    }
}

DemoProjectCopy::~DemoProjectCopy() {
    std::error_code ignored;
    // File errors land in the code instead of leaving the destructor as exceptions.
    fs::remove_all(root_, ignored);
}

}  // namespace velkaro::bench
