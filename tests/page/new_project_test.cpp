// SPDX-License-Identifier: MIT
// velkaro-panel --new-project: a minimal project that the panel shows without a report, at
// the operator's access level 0, and a directory that holds anything is refused and left as
// it was.

#include <gtest/gtest.h>

#include <filesystem>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

TEST(NewProject, IsShownWithoutAnErrorReportOrMessageAtEveryWidth) {
    TempDir dir;
    const std::string project = (dir.path() / "press-7").string();
    const PanelResult made = runPanel({"--new-project", project});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "velkaro-panel: wrote a new HMI project into " + project + "\n");
    // The quick choice applies English, and the flag list of the five flags opens and scrolls.
    const std::string script = dir.write("look.txt", R"(clock 2026-12-22 10:00:00
create
show
tick 1000
print var Ch-1.intern<.passwort>
print Überschrift.Text
click Flag
click Selection.Fahne(2)
click Fußzeile.Taste(10)
print var Ch-1.param_client<.sprache>
click Flag
click Selection.EngineeringTaste
click FlagSelection.Down
click FlagSelection.Esc
errors
messages
)");
    for (const char* width : {"800", "1024", "1280"}) {
        SCOPED_TRACE(width);
        const PanelResult shown =
            runPanel({"--project", project, "--script", script, "--width", width, "--state",
                      (dir.path() / "state" / width).string()});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.out,
                  "var Ch-1.intern<.passwort> = Integer 0\n"
                  "Überschrift.Text = Voreinstellungen\n"
                  "var Ch-1.param_client<.sprache> = Integer 1033\n");
        EXPECT_EQ(shown.err, "");
    }
}

TEST(NewProject, RefusesADirectoryThatHoldsAnything) {
    TempDir dir;
    dir.write("press-7/notes.txt", "mine\n");
    const PanelResult refused = runPanel({"--new-project", (dir.path() / "press-7").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("is not empty"), std::string::npos) << refused.err;
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir.path() / "press-7"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace velkaro::testing
