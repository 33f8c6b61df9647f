// SPDX-License-Identifier: MIT
// The run's own files in its state directory are opened as the project's files are:
// something there that is no normal file is refused by name and never waited on, so that a
// FIFO planted at the error log or the simulated clock cannot stop the panel.

#include <sys/stat.h>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

TEST(StateFiles, FifosInTheStateDirectoryAreRefusedByNameAndTheRunGoesOn) {
    DemoProjectCopy demo;
    const fs::path state = demo.root() / "state";
    fs::create_directories(state);
    const std::string log = (state / "error-reports.log").string();
    const std::string clock = (state / "simulated-clock").string();
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(clock.c_str(), 0600), 0);
    fs::remove(demo.project() / "Program/Texts.db");  // a report at the start

    const PanelResult result =
        demo.run(shown() + "errors\nclock 2026-12-22 11:00:00\nprint clock\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("error = 53 | Text catalogue"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("clock = 2026-12-22 11:00:00\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.err,
              "velkaro-panel: Path/File access error: '" + clock +
                  "' is no normal file; the simulated clock starts at the machine's time\n"
                  "velkaro-panel: Path/File access error: '" +
                  log + "' is no normal file; error reports are not logged\n");
    EXPECT_TRUE(fs::is_fifo(log));
    EXPECT_TRUE(fs::is_regular_file(clock));  // replaced by the clock's setting
}

}  // namespace
}  // namespace velkaro::testing
