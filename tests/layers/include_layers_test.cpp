// SPDX-License-Identifier: MIT
// The layers of src/ as the includes draw them: each folder includes only its own layer
// and the layers beneath it, and the component's layers include no Qt.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// What each layer of src/ (a folder, or a part of the runtime or the application) may
// include besides itself. A file belongs to the layer of the longest folder that holds it.
const std::set<std::string> kComponent = {"panel", "storage", "flags", "common", "host", "base"};
const std::set<std::string> kRuntimeOfTheApplication = {
    "runtime/assembly", "runtime/widgets", "runtime/fleet", "runtime/journal",
    "runtime/machine",  "runtime/access",  "runtime/core"};

std::set<std::string> unite(std::initializer_list<std::set<std::string>> sets) {
    std::set<std::string> all;
    for (const auto& set : sets) all.insert(set.begin(), set.end());
    return all;
}

const std::map<std::string, std::set<std::string>> kBeneath = {
    {"base", {}},
    {"host", {"base"}},
    {"common", {"host", "base"}},
    {"storage", {"common", "host", "base"}},
    {"flags", {"storage", "common", "host", "base"}},
    {"panel", {"storage", "flags", "common", "host", "base"}},
    {"runtime/core", {"host", "base"}},
    {"runtime/access", {"runtime/core", "host", "base"}},
    {"runtime/timedated", {"runtime/core", "host", "base"}},
    {"runtime/machine", {"runtime/core", "host", "base"}},
    {"runtime/modbus", {"runtime/machine", "runtime/core", "host", "base"}},
    {"runtime/journal", {"runtime/core", "host", "base"}},
    {"runtime/fleet", {"runtime/journal", "runtime/core", "host", "base"}},
    {"runtime/mosquitto", {"runtime/fleet", "runtime/journal", "runtime/core", "host", "base"}},
    {"runtime/widgets", {"runtime/access", "runtime/core", "host", "base"}},
    // The plug-ins' entry points, over the parts that only some projects use.
    {"runtime/plugins",
     {"runtime/mosquitto", "runtime/modbus", "runtime/fleet", "runtime/journal", "runtime/machine",
      "runtime/core", "host", "base"}},
    // The assembly takes the plug-ins' entry points from their declarations and loads them.
    {"runtime/assembly",
     {"runtime/plugins", "runtime/widgets", "runtime/fleet", "runtime/journal", "runtime/machine",
      "runtime/timedated", "runtime/access", "runtime/core", "host", "base"}},
    {"app/hosting", unite({kRuntimeOfTheApplication, kComponent})},
    {"app/views", unite({{"app/hosting"}, kRuntimeOfTheApplication, kComponent})},
    {"app/desk", unite({{"app/views", "app/hosting"}, kRuntimeOfTheApplication, kComponent})},
    {"app/scripts", unite({{"app/hosting"}, kRuntimeOfTheApplication, kComponent})},
    {"app/window",
     unite({{"app/desk", "app/views", "app/hosting"}, kRuntimeOfTheApplication, kComponent})},
    // The demo project's writers (tools/), which the program uses for a new project.
    {"make-demo-project", {}},
    {"app", unite({{"app/window", "app/scripts", "app/desk", "app/views", "app/hosting",
                    "make-demo-project"},
                   kRuntimeOfTheApplication,
                   kComponent})},
};

// The layers that know no GUI toolkit.
const std::set<std::string> kWithoutQt = {"base", "host", "common", "storage", "flags", "panel"};

// The layer of a path relative to src/ ("runtime/widgets/controls/switch.cpp" is of
// "runtime/widgets"), or "" when no layer holds it.
std::string layerOf(const fs::path& relative) {
    std::string layer;
    fs::path folder;
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        folder /= *part;
        if (kBeneath.contains(folder.generic_string())) layer = folder.generic_string();
    }
    return layer;
}

// The layer must be a key of kBeneath, or at() throws for any target but the layer itself. Each
// set lists its permitted layers in full, as nothing is followed from one set to the next: "panel"
// may include "base" only because its own set names it.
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
        const std::string layer = layerOf(relative);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string name = match[2];
            const std::string where = relative.string() + ":" + std::to_string(number) + ": ";
            if (layer.empty()) {
                violations.push_back(where + "a folder of no known layer");
            } else if (match[1] == "<") {
                if (kWithoutQt.contains(layer) && name.starts_with('Q')) {
                    violations.push_back(where + layer + " includes Qt (" + name + ")");
                }
            } else if (name.find('/') == std::string::npos) {
                violations.push_back(where + "\"" + name + "\" names no layer");
            } else if (const std::string target = layerOf(name); target.empty()) {
                violations.push_back(where + "\"" + name + "\" names no layer");
            } else if (!mayInclude(layer, target)) {
                violations.push_back(where + layer + " includes " + name);
            }
        }
    }
    return violations;
}

TEST(IncludeLayersTest, EveryIncludeOfSrcPointsToItsOwnLayerOrBeneath) {
    // Each violation becomes a failure of its own, so one run lists them all.
    for (const std::string& violation : layerViolations(fs::path(VELKARO_SOURCE_DIR) / "src")) {
        ADD_FAILURE() << violation;
    }
}

TEST(IncludeLayersTest, NamesEveryIncludeAboveOrBesideItsLayer) {
    testing::TempDir src;
    src.write("host/a.h", "#include \"base/variant.h\"\n#include \"common/guard.h\"\n");
    src.write("runtime/core/b.cpp", "#include <QString>\n  #  include \"storage/ini_model.h\"\n");
    src.write("flags/c.h", "#include <QString>\n#include \"panel/velkaro.h\"\n");
    src.write("panel/d.cpp", "#include \"flags/flag.h\"\n#include \"velkaro.h\"\n");
    src.write("app/e.cpp", "#include \"panel/velkaro.h\"\n#include \"runtime/environment.h\"\n");
    src.write("tools/f.cpp", "#include <string>\n");
    // A control that reaches the line of panels, the journal or the machine; the machine's
    // protocol that reaches a control; a picture decoder that reaches the whole runtime.
    src.write("runtime/widgets/controls/switch.cpp",
              "#include \"runtime/widgets/controls/switch.h\"\n"
              "#include \"runtime/fleet/fleet_client.h\"\n"
              "#include \"runtime/journal/journal.h\"\n"
              "#include \"runtime/machine/machine.h\"\n");
    src.write("runtime/modbus/poll_plan.cpp", "#include \"runtime/widgets/controls/footer.h\"\n");
    src.write("runtime/widgets/pictures/bitmap_check.cpp",
              "#include \"runtime/assembly/environment.h\"\n");
    src.write("app/scripts/g.cpp",
              "#include \"app/window/panel_window.h\"\n"
              "#include \"runtime/modbus/modbus_link.h\"\n");
    std::vector<std::string> violations = layerViolations(src.path());
    std::sort(violations.begin(), violations.end());
    EXPECT_EQ(violations,
              (std::vector<std::string>{
                  "app/e.cpp:2: \"runtime/environment.h\" names no layer",
                  "app/scripts/g.cpp:1: app/scripts includes app/window/panel_window.h",
                  "app/scripts/g.cpp:2: app/scripts includes runtime/modbus/modbus_link.h",
                  "flags/c.h:1: flags includes Qt (QString)",
                  "flags/c.h:2: flags includes panel/velkaro.h",
                  "host/a.h:2: host includes common/guard.h",
                  "panel/d.cpp:2: \"velkaro.h\" names no layer",
                  "runtime/core/b.cpp:2: runtime/core includes storage/ini_model.h",
                  "runtime/modbus/poll_plan.cpp:1: runtime/modbus includes "
                  "runtime/widgets/controls/footer.h",
                  "runtime/widgets/controls/switch.cpp:2: runtime/widgets includes "
                  "runtime/fleet/fleet_client.h",
                  "runtime/widgets/controls/switch.cpp:3: runtime/widgets includes "
                  "runtime/journal/journal.h",
                  "runtime/widgets/controls/switch.cpp:4: runtime/widgets includes "
                  "runtime/machine/machine.h",
                  "runtime/widgets/pictures/bitmap_check.cpp:1: runtime/widgets includes "
                  "runtime/assembly/environment.h",
                  "tools/f.cpp:1: a folder of no known layer",
              }));
}

// The component's definitions table and its columns, which only the component names: the
// rest of src/ hears of a definition write from the host (host/definition_observer.h).
const std::set<std::string> kComponentOwnFolders = {"storage", "panel", "flags", "common"};

// One line per line of a file outside the component that names the table, or one of its
// columns as a quoted name ("file:line: ...").
std::vector<std::string> definitionTableNamings(const fs::path& src) {
    static const std::regex table("PRESET_DEFS");
    static const std::regex column(
        R"re("(var_name|offset_or_bitno|machine_type|abs_min|abs_max)")re", std::regex::icase);
    std::vector<std::string> namings;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        if (kComponentOwnFolders.contains(relative.begin()->string())) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (std::regex_search(line, table) || std::regex_search(line, column))
                namings.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    return namings;
}

TEST(IncludeLayersTest, OnlyTheComponentNamesItsDefinitionTable) {
    for (const std::string& naming : definitionTableNamings(fs::path(VELKARO_SOURCE_DIR) / "src")) {
        ADD_FAILURE() << naming;
    }
    testing::TempDir src;
    src.write("storage/a.cpp", "open(\"PRESET_DEFS\"); field(\"abs_min\");\n");
    src.write("runtime/journal/b.cpp",
              "// PRESET_DEFS\n#include \"storage/preset_defs.h\"\nfield(\"Var_Name\");\n");
    src.write("host/c.h", "double abs_min;\n");
    EXPECT_EQ(definitionTableNamings(src.path()),
              (std::vector<std::string>{"runtime/journal/b.cpp:1: // PRESET_DEFS",
                                        "runtime/journal/b.cpp:3: field(\"Var_Name\");"}));
}

// docs/architecture.md draws the same layers as this table, each with its folder's target.
TEST(IncludeLayersTest, TheArchitectureDrawsTheseLayersAndTargets) {
    const fs::path source(VELKARO_SOURCE_DIR);
    std::ifstream doc(source / "docs/architecture.md");
    static const std::regex row(R"(^\| `src/([a-z/-]+)/` +\| `([a-zA-Z_-]+)`[^|]*\| ([^|]*)\|)");
    std::set<std::string> drawn;
    std::string line;
    while (std::getline(doc, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, row)) continue;
        const std::string layer = match[1];
        SCOPED_TRACE(layer);
        drawn.insert(layer);
        ASSERT_TRUE(kBeneath.contains(layer));
        std::set<std::string> beneath;
        static const std::regex name(R"([a-z/-]+)");
        const std::string list = match[3];
        for (auto it = std::sregex_iterator(list.begin(), list.end(), name);
             it != std::sregex_iterator(); ++it)
            beneath.insert(it->str());
        beneath.erase("none");
        EXPECT_EQ(beneath, kBeneath.at(layer));
        std::ifstream cmake(source / "src" / layer / "CMakeLists.txt");
        const std::string text{std::istreambuf_iterator<char>(cmake), {}};
        EXPECT_NE(text.find("add_library(" + match[2].str() + " "), std::string::npos)
            << "src/" << layer << "/CMakeLists.txt makes no " << match[2];
    }
    for (const auto& [layer, beneath] : kBeneath) {
        if (layer == "make-demo-project") continue;
        EXPECT_TRUE(drawn.contains(layer)) << layer;
    }
}

}  // namespace
}  // namespace velkaro
