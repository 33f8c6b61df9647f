#pragma once
// Runs the real velkaro-panel on a script over a copy of the demo project, in a temporary
// directory, and gives back what it printed.

#include <QProcess>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace velkaro::testing {

struct PanelResult {
    int status = -1;
    std::string out;
    std::string err;
};

// velkaro-panel run with `arguments` in `environment`, to its end.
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
    panel.waitForFinished(120000);
    PanelResult result;
    result.status = panel.exitStatus() == QProcess::NormalExit ? panel.exitCode() : -1;
    result.out = panel.readAllStandardOutput().toStdString();
    result.err = panel.readAllStandardError().toStdString();
    return result;
}

class DemoProjectCopy {
  public:
    DemoProjectCopy() {
        std::filesystem::copy(std::filesystem::path(VELKARO_SOURCE_DIR) / "examples/demo-project",
                              project(), std::filesystem::copy_options::recursive);
    }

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

}  // namespace velkaro::testing
