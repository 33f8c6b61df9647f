// SPDX-License-Identifier: MIT
// Under systemd, standard error is the journal: a fault of the project's settings reaches it
// as a warning ("<4>", which the journal takes for the line's priority); on a terminal the
// line stands without it.

#include <sys/stat.h>

#include <QProcess>
#include <fstream>

#include "../support/files.h"
#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

TEST(JournalPriority, ASettingsFaultIsAWarningInTheJournal) {
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "journal" : "terminal");
        DemoProjectCopy demo;
        std::ofstream(demo.project() / "velkaro-project.ini", std::ios::app)
            << "\nno equals sign\n";
        const fs::path told = demo.root() / "stderr";
        std::ofstream{told};
        struct stat status {};
        ASSERT_EQ(::stat(told.c_str(), &status), 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("JOURNAL_STREAM",
                           journal ? QString("%1:%2").arg(status.st_dev).arg(status.st_ino)
                                   : QString("1:2"));  // another stream's
        QProcess panel;
        panel.setProcessEnvironment(environment);
        panel.setStandardErrorFile(QString::fromStdString(told.string()));
        panel.start(VELKARO_PANEL,
                    {"--project", QString::fromStdString(demo.project().string()), "--state",
                     QString::fromStdString((demo.root() / "state").string()), "--script", "-"});
        panel.write("create\n");
        panel.closeWriteChannel();
        ASSERT_TRUE(panel.waitForFinished(60000));
        const std::string line = std::string(journal ? "<4>" : "") +
                                 (demo.project() / "velkaro-project.ini").string() + ":";
        const std::string text = readFile(told);
        EXPECT_EQ(text.rfind(line, 0), 0u) << text;
    }
}

}  // namespace
}  // namespace velkaro::testing
