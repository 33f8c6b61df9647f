// SPDX-License-Identifier: MIT
// `screenshot FILE` writes the page as a PNG file, crash-safely: on a full disk the picture
// that was there stays whole and no part of the new one is left.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QImage>
#include <QProcess>
#include <filesystem>

#include "../support/files.h"
#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// velkaro-panel on `script` over the demo copy, its writes beyond `fileLimit` bytes failing
// as on a full disk.
PanelResult runWithFileLimit(const DemoProjectCopy& demo, const std::string& script,
                             rlim_t fileLimit) {
    const fs::path file = demo.root() / "script.txt";
    writeFile(file, script);
    QProcess panel;
    panel.setChildProcessModifier([fileLimit] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    panel.start(VELKARO_PANEL, {"--project", QString::fromStdString(demo.project().string()),
                                "--script", QString::fromStdString(file.string()), "--state",
                                QString::fromStdString((demo.root() / "state").string())});
    panel.waitForFinished(120000);
    return {panel.exitCode(), panel.readAllStandardOutput().toStdString(),
            panel.readAllStandardError().toStdString()};
}

TEST(ScreenshotTest, IsWrittenWholeOrNotAtAll) {
    DemoProjectCopy demo;
    const fs::path shots = demo.root() / "shots";
    fs::create_directory(shots);
    const fs::path shot = shots / "page.png";
    writeFile(shot, "the old picture");
    const std::string script = "create\nshow\nscreenshot " + shot.string() + "\n";

    const PanelResult full = runWithFileLimit(demo, script, 8192);
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("script:3: cannot write " + shot.string() + ": Disk full"),
              std::string::npos)
        << full.err;
    EXPECT_EQ(readFile(shot), "the old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(shots), fs::directory_iterator()), 1);

    const PanelResult written = demo.run(script);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(QImage(QString::fromStdString(shot.string())).size(), QSize(1024, 768));
}

}  // namespace
}  // namespace velkaro::testing
