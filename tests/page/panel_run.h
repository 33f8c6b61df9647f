#pragma once
// Runs the real velkaro-panel on a script over a copy of the demo project, in a temporary
// directory, and gives back what it printed.

#include <QProcess>
#include <filesystem>
#include <string>

#include "../support/temp_dir.h"

namespace velkaro::testing {

struct PanelResult {
    int status = -1;
    std::string out;
    std::string err;
};

class DemoProjectCopy {
  public:
    DemoProjectCopy() {
        std::filesystem::copy(std::filesystem::path(VELKARO_SOURCE_DIR) / "examples/demo-project",
                              project(), std::filesystem::copy_options::recursive);
    }

    std::filesystem::path root() const { return dir_.path(); }
    std::filesystem::path project() const { return root() / "project"; }

    PanelResult run(const std::string& script) const {
        const std::string file = dir_.write("script.txt", script);
        QProcess panel;
        panel.setProgram(VELKARO_PANEL);
        panel.setArguments({"--project", QString::fromStdString(project().string()), "--script",
                            QString::fromStdString(file), "--state",
                            QString::fromStdString((root() / "state").string()), "--drive-c",
                            QString::fromStdString((root() / "drive-c").string())});
        panel.start();
        panel.waitForFinished(120000);
        PanelResult result;
        result.status = panel.exitStatus() == QProcess::NormalExit ? panel.exitCode() : -1;
        result.out = panel.readAllStandardOutput().toStdString();
        result.err = panel.readAllStandardError().toStdString();
        return result;
    }

  private:
    TempDir dir_;
};

}  // namespace velkaro::testing
