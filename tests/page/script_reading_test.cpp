// SPDX-License-Identifier: MIT
// How velkaro-panel reads its script: line by line as it comes, so that standard input runs
// as it is written; a line is bounded; what is no script file is refused unread.

#include <gtest/gtest.h>

#include <QProcess>
#include <string>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

const std::string kClock = "clock 2026-12-22 10:00:00\nprint clock\n";

struct ReadingCase {
    const char* name;
    std::string script;     // written to a file, or given on standard input with `script` "-"
    std::string scriptArg;  // "" for the file; DIR stands for a temporary directory
    std::string out;
    std::string err;  // a part of standard error
    int status;
};

const ReadingCase kCases[] = {
    {"a line without a line end beyond 65536 bytes stops the script at it",
     kClock + std::string(100000, 'x'), "", "clock = 2026-12-22 10:00:00\n",
     "script:3: line longer than 65536 bytes", 2},
    {"NUL bytes on standard input are one line too long", std::string(1 << 20, '\0'), "-", "",
     "script:1: line longer than 65536 bytes", 2},
    {"a device is refused unread", "", "/dev/null", "",
     "velkaro-panel: /dev/null is a device, not a script file", 2},
    {"a directory is refused", "", "DIR", "",
     "velkaro-panel: DIR is a directory, not a script file", 2},
    {"a script on standard input runs as one in a file", kClock, "-",
     "clock = 2026-12-22 10:00:00\n", "", 0},
};

class ScriptReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ScriptReadingTest, RunsOrRefusesTheScript) {
    const ReadingCase& c = GetParam();
    DemoProjectCopy demo;
    std::string argument = c.scriptArg, err = c.err;
    for (std::string* text : {&argument, &err})
        if (const std::size_t at = text->find("DIR"); at != std::string::npos)
            text->replace(at, 3, demo.root().string());
    if (argument.empty()) {
        const PanelResult result = demo.run(c.script);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_NE(result.err.find(err), std::string::npos) << result.err;
        return;
    }
    QProcess panel;
    panel.start(VELKARO_PANEL, {"--project", QString::fromStdString(demo.project().string()),
                                "--script", QString::fromStdString(argument)});
    ASSERT_TRUE(panel.waitForStarted());
    panel.write(c.script.data(), static_cast<qint64>(c.script.size()));
    panel.closeWriteChannel();
    ASSERT_TRUE(panel.waitForFinished(120000));
    EXPECT_EQ(panel.exitCode(), c.status);
    EXPECT_EQ(panel.readAllStandardOutput().toStdString(), c.out);
    const std::string told = panel.readAllStandardError().toStdString();
    EXPECT_NE(told.find(err), std::string::npos) << told;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptReadingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST(StandardInputScriptTest, PrintsAsItGoes) {
    DemoProjectCopy demo;
    QProcess panel;
    panel.start(VELKARO_PANEL,
                {"--project", QString::fromStdString(demo.project().string()), "--script", "-"});
    ASSERT_TRUE(panel.waitForStarted());
    panel.write(kClock.c_str());
    // The answer comes while standard input is still open.
    ASSERT_TRUE(panel.waitForReadyRead(60000));
    EXPECT_EQ(panel.readLine().toStdString(), "clock = 2026-12-22 10:00:00\n");
    panel.write("create\nshow\ndrawing Flag.Anzeige\n");
    panel.closeWriteChannel();
    ASSERT_TRUE(panel.waitForFinished(120000));
    EXPECT_EQ(panel.exitCode(), 0);
    // A script not known ahead records every surface: the flag's drawing is there as from a
    // file.
    const std::string fromFile = demo.run("create\nshow\ndrawing Flag.Anzeige\n").out;
    EXPECT_NE(fromFile, "");
    EXPECT_EQ(panel.readAllStandardOutput().toStdString(), fromFile);
}

}  // namespace
}  // namespace velkaro::testing
