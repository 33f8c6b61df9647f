#pragma once
// Runs the real velkaro-panel on a script over a copy of the demo project, in a temporary
// directory, and gives back what it printed.

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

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

    std::filesystem::path root() const { return dir_.path().toStdString(); }
    std::filesystem::path project() const { return root() / "project"; }

    PanelResult run(const std::string& script) const {
        const std::filesystem::path file = root() / "script.txt";
        std::ofstream(file, std::ios::binary) << script;
        QProcess panel;
        panel.setProgram(VELKARO_PANEL);
        panel.setArguments({"--project", QString::fromStdString(project().string()), "--script",
                            QString::fromStdString(file.string()), "--state",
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
    QTemporaryDir dir_;
};

}  // namespace velkaro::testing
