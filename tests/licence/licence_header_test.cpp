// SPDX-License-Identifier: MIT
// Every source, build file and script of the tree names its licence in its first lines,
// so that a file added later cannot go out without it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// The folders that hold the project's own sources, build files and scripts.
const std::vector<std::string> kFolders = {"src",     "tools",     "tests",    "bench", "fuzz",
                                           "scripts", "packaging", "examples", ".ci"};

bool isSourceOrScript(const fs::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".cpp" || extension == ".h" || extension == ".c" || extension == ".py" ||
        extension == ".sh" || extension == ".cmake" || path.filename() == "CMakeLists.txt")
        return true;
    // An executable without extension is a script (scripts/test, .ci/run).
    const auto permissions = fs::status(path).permissions();
    return extension.empty() && (permissions & fs::perms::owner_exec) != fs::perms::none;
}

bool namesItsLicence(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    for (int number = 0; number < 5 && std::getline(in, line); ++number)
        if (line.find("SPDX-License-Identifier: MIT") != std::string::npos) return true;
    return false;
}

TEST(LicenceHeader, EverySourceBuildFileAndScriptNamesTheMitLicence) {
    const fs::path root = VELKARO_SOURCE_DIR;
    std::vector<std::string> without;
    for (const std::string& folder : kFolders) {
        for (auto it = fs::recursive_directory_iterator(root / folder);
             it != fs::recursive_directory_iterator(); ++it) {
            // Build trees inside the source tree are not sources.
            if (it->is_directory() && it->path().filename().string().starts_with("build")) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && isSourceOrScript(it->path()) &&
                !namesItsLicence(it->path()))
                without.push_back(fs::relative(it->path(), root).string());
        }
    }
    EXPECT_TRUE(without.empty()) << "without an SPDX line: " << ::testing::PrintToString(without);
}

}  // namespace
}  // namespace velkaro
