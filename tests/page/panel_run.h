// SPDX-License-Identifier: MIT
#pragma once
// Runs the real velkaro-panel on a script over a copy of the demo project, in a temporary
// directory, and gives back what it printed; a scenario is such a script with the output
// it must print.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QProcess>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../support/demo_copy.h"
#include "../support/files.h"
#include "../support/temp_dir.h"
#include "app/hosting/panel_host.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"

namespace velkaro::testing {

struct PanelResult {
    int status = -1;
    std::string out;
    std::string err;
};

// velkaro-panel run with `arguments` in `environment`, to its end; its standard input is
// closed, so that a run reading a script there ends with it.
inline PanelResult runPanel(
    const std::vector<std::string>& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess panel;
    panel.setProgram(VELKARO_PANEL);
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    panel.setArguments(list);
    panel.setProcessEnvironment(environment);
    panel.start();
    panel.closeWriteChannel();
    panel.waitForFinished(120000);
    PanelResult result;
    result.status = panel.exitStatus() == QProcess::NormalExit ? panel.exitCode() : -1;
    result.out = panel.readAllStandardOutput().toStdString();
    result.err = panel.readAllStandardError().toStdString();
    return result;
}

// A copy of the demo project at the engineer's level (demo_copy.h).
class DemoProjectCopy {
  public:
    DemoProjectCopy() { copyDemoProjectAtEngineersLevel(project()); }

    std::filesystem::path root() const { return dir_.path(); }
    std::filesystem::path project() const { return root() / "project"; }

    // The script `script` (its bytes as they stand) run over the copy.
    PanelResult run(const std::string& script, const QProcessEnvironment& environment =
                                                   QProcessEnvironment::systemEnvironment()) const {
        const std::string file = dir_.write("script.txt", script);
        return runPanel({"--project", project().string(), "--script", file, "--state",
                         (root() / "state").string(), "--drive-c", (root() / "drive-c").string()},
                        environment);
    }

  private:
    TempDir dir_;
};

// The page in this process on a copy of the demo project, with the real runtime in script
// mode; process variables set before create() take effect at the page's initialisation.
struct PageInProcess {
    DemoProjectCopy demo;
    runtime::Environment environment{[this] {
        runtime::EnvironmentOptions options;
        options.projectDir = demo.project().string();
        options.stateDir = (demo.root() / "state").string();
        return options;
    }()};
    host::PlatformScope scope{environment.services()};
    app::PanelHost host{environment};

    void set(const std::string& variable, const Variant& value) {
        environment.variables().write(variable, value);
    }
};

struct Scenario {
    const char* name;
    const char* script;
    // Standard output; PROJECT stands for the project directory, ROOT for the directory
    // that holds it, drive-c/ and state/.
    std::string expected;
    int status = 0;
    const char* error = "";  // expected on standard error (a part of it)
    std::function<void(const std::filesystem::path& project)> prepare = nullptr;
    // Looks at what the run left: `root` holds project/, drive-c/ and state/.
    std::function<void(const std::filesystem::path& root)> check = nullptr;
};

// A scenario is named by its name where a test lists its parameter.
inline void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

// Replaces in `file` the first occurrence of each edit's first text with its second.
inline void editFile(const std::filesystem::path& file,
                     std::initializer_list<std::pair<std::string, std::string>> edits) {
    std::string text = readFile(file);
    for (const auto& [from, to] : edits) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
    }
    writeFile(file, text);
}

// The script lines that show the page of the demo project, its clock copied into the
// inputs at 10:00:01 on `day`.
inline std::string shown(const std::string& day = "2026-12-22") {
    return "clock " + day + " 10:00:00\ncreate\nshow\ntick 1000\n";
}

// The presets file C:\MorvekPresets.ini of a run whose directories `root` holds.
inline std::filesystem::path presetsFile(const std::filesystem::path& root) {
    return root / "drive-c" / "MorvekPresets.ini";
}

// Runs `sql` on the SQLite database `database`.
inline void runSql(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Runs `sql` on the preset-definition database of the project at `project`.
inline void changeDefinitions(const std::filesystem::path& project, const std::string& sql) {
    runSql(project / "Velkaro/Velkaro.mdb", sql);
}

// `times` copies of `text`.
inline std::string repeated(const std::string& text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

// A test name of letters, digits and underscores from a scenario's or a script's name.
inline std::string testName(const std::string& name) {
    std::string result;
    for (char c : name) result += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return result;
}

// Runs the scenario on a fresh copy of the demo project and checks what it printed.
inline void expectScenario(const Scenario& s) {
    DemoProjectCopy demo;
    if (s.prepare) s.prepare(demo.project());
    const PanelResult result = demo.run(s.script);
    std::string expected = s.expected;
    for (std::size_t at; (at = expected.find("PROJECT")) != std::string::npos;)
        expected.replace(at, 7, demo.project().string());
    for (std::size_t at; (at = expected.find("ROOT")) != std::string::npos;)
        expected.replace(at, 4, demo.root().string());
    EXPECT_EQ(result.status, s.status) << result.err;
    EXPECT_EQ(result.out, expected);
    if (*s.error == '\0') {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(s.error), std::string::npos) << result.err;
    }
    if (s.check) s.check(demo.root());
}

}  // namespace velkaro::testing
