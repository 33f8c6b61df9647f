// SPDX-License-Identifier: MIT
// The layers of src/ as the includes draw them: each folder includes only its own layer
// and the layers beneath it, and the component's layers include no Qt.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// What each folder of src/ may include besides itself.
const std::map<std::string, std::set<std::string>> kBeneath = {
    {"base", {}},
    {"host", {"base"}},
    {"common", {"host", "base"}},
    {"storage", {"common", "host", "base"}},
    {"flags", {"storage", "common", "host", "base"}},
    {"panel", {"storage", "flags", "common", "host", "base"}},
    {"runtime", {"host", "base"}},
    // The application also writes a new project with the demo project's writers.
    {"app",
     {"runtime", "panel", "storage", "flags", "common", "host", "base", "make-demo-project"}},
};

// The layers that know no GUI toolkit.
const std::set<std::string> kWithoutQt = {"base", "host", "common", "storage", "flags", "panel"};

bool mayInclude(const std::string& layer, const std::string& target) {
    return target == layer || kBeneath.at(layer).contains(target);
}

// One line per include that points beside or above its file's layer ("file:line: ...").
std::vector<std::string> layerViolations(const fs::path& src) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> violations;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        const std::string layer = relative.begin()->string();
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string name = match[2];
            const std::string where = relative.string() + ":" + std::to_string(number) + ": ";
            if (!kBeneath.contains(layer)) {
                violations.push_back(where + "a folder of no known layer");
            } else if (match[1] == "<") {
                if (kWithoutQt.contains(layer) && name.starts_with('Q')) {
                    violations.push_back(where + layer + " includes Qt (" + name + ")");
                }
            } else if (const auto slash = name.find('/'); slash == std::string::npos) {
                violations.push_back(where + "\"" + name + "\" names no layer");
            } else if (!mayInclude(layer, name.substr(0, slash))) {
                violations.push_back(where + layer + " includes " + name);
            }
        }
    }
    return violations;
}

TEST(IncludeLayersTest, EveryIncludeOfSrcPointsToItsOwnLayerOrBeneath) {
    for (const std::string& violation : layerViolations(fs::path(VELKARO_SOURCE_DIR) / "src")) {
        ADD_FAILURE() << violation;
    }
}

TEST(IncludeLayersTest, NamesEveryIncludeAboveOrBesideItsLayer) {
    testing::TempDir src;
    src.write("host/a.h", "#include \"base/variant.h\"\n#include \"common/guard.h\"\n");
    src.write("runtime/b.cpp", "#include <QWidget>\n  #  include \"storage/ini_model.h\"\n");
    src.write("flags/c.h", "#include <QString>\n#include \"panel/velkaro.h\"\n");
    src.write("panel/d.cpp", "#include \"flags/flag.h\"\n#include \"velkaro.h\"\n");
    src.write("app/e.cpp", "#include \"panel/velkaro.h\"\n#include \"runtime/environment.h\"\n");
    src.write("tools/f.cpp", "#include <string>\n");
    std::vector<std::string> violations = layerViolations(src.path());
    std::sort(violations.begin(), violations.end());
    EXPECT_EQ(violations, (std::vector<std::string>{
                              "flags/c.h:1: flags includes Qt (QString)",
                              "flags/c.h:2: flags includes panel/velkaro.h",
                              "host/a.h:2: host includes common/guard.h",
                              "panel/d.cpp:2: \"velkaro.h\" names no layer",
                              "runtime/b.cpp:2: runtime includes storage/ini_model.h",
                              "tools/f.cpp:1: a folder of no known layer",
                          }));
}

}  // namespace
}  // namespace velkaro
