// SPDX-License-Identifier: MIT
// velkaro-panel's command line as a new user meets it: the usage and the version, and one
// line with exit status 2 for every argument it cannot run with.

#include <gtest/gtest.h>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// The environment without a display: a run that should have been refused and was not
// ends at once, as a window run with nowhere to show the page, instead of showing it.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since it could name a platform such as offscreen, which needs no
    // display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    return environment;
}

TEST(FrontDoor, HelpAndVersionPrintAndSucceed) {
    // The rows with /nowhere and --no-such-option pair --help with what a plain run is refused
    // for: the help must win over both, with status 0.
    const struct {
        std::vector<std::string> arguments;
        std::string outBegins;
    } cases[] = {
        {{"--help"}, "Usage: velkaro-panel --project=DIR [OPTION]...\n"},
        {{"-h"}, "Usage: velkaro-panel --project=DIR [OPTION]...\n"},
        {{"--project", "/nowhere", "--help"}, "Usage: velkaro-panel --project=DIR [OPTION]...\n"},
        {{"--kiosk", "--no-such-option", "--help"}, "Usage: velkaro-panel --project=DIR"},
        {{"--version"}, "velkaro-panel " VELKARO_VERSION "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const PanelResult result = runPanel(c.arguments);
        EXPECT_EQ(result.status, 0);
        // Compares the beginning alone, so the rest of the usage text can change freely; output
        // that is too short gives a shorter substring and fails.
        EXPECT_EQ(result.out.substr(0, c.outBegins.size()), c.outBegins);
        EXPECT_EQ(result.err, "");
    }
}

TEST(FrontDoor, RefusesWhatItCannotRunWithInOneLine) {
    TempDir dir;
    const std::string demo = fs::path(VELKARO_SOURCE_DIR) / "examples/demo-project";
    const std::string missing = (dir.path() / "missing").string();
    // It exists, but as a plain file, so it must get the message of a missing directory. The empty
    // directory passes that check and fails for lack of velkaro-project.ini.
    const std::string file = dir.write("a-file", "");
    fs::create_directory(dir.path() / "empty");
    const std::string empty = (dir.path() / "empty").string();
    // "1024px" shows that the whole value must be a width, not just its leading digits. After "--"
    // no options are read, so --kiosk is a plain argument there.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--project", missing, "--script", "-"}, "no project directory " + missing},
        {{"--project", missing}, "no project directory " + missing},
        {{"--project", file}, "no project directory " + file},
        {{"--project", empty},
         empty + " is no HMI project: it has no velkaro-project.ini (an empty one will do; "
                 "velkaro-panel --new-project=DIR writes a whole project)"},
        {{"--project=" + missing}, "no project directory " + missing},
        {{"--script", "-"}, "--project is required (see --help)"},
        {{"--project"}, "Missing value after '--project'."},
        {{"--project", demo, "--width", "1000"}, "--width must be 800, 1024 or 1280, not 1000"},
        {{"--project", demo, "--width", "1024px"}, "--width must be 800, 1024 or 1280, not 1024px"},
        {{"--project", demo, "--width", ""}, "--width must be 800, 1024 or 1280, not "},
        {{"--project", demo, "--fullscreen"}, "unknown option --fullscreen (see --help)"},
        {{"--project", demo, "-x"}, "unknown option -x (see --help)"},
        {{"--project", demo, "--", "--kiosk"}, "unexpected argument --kiosk (see --help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const PanelResult result = runPanel(c.arguments, withoutDisplay());
        EXPECT_EQ(result.status, 2);
        // Comparing the whole text also rules out a second line, such as a warning from a library.
        EXPECT_EQ(result.err, "velkaro-panel: " + c.error + "\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST(FrontDoor, AScriptSavedWithAByteOrderMarkRuns) {
    // The literal is split after the mark because a hex escape has no fixed length: the "c" of
    // "create" is a hex digit and would be taken into \xBF. The CR LF line ends must not disturb
    // the commands either.
    const PanelResult result = DemoProjectCopy().run(
        "\xEF\xBB\xBF"
        "create\r\nprint Velkaro.Width\r\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Velkaro.Width = 15360\n");
}

TEST(FrontDoor, ARunWithoutARuntimeDirectoryPrintsNoWarning) {
    TempDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR unset, Qt falls back to a directory under the temporary one. A TMPDIR
    // of the test's own keeps directories left by other runs out of it.
    environment.insert("TMPDIR", QString::fromStdString(temporary.path().string()));
    const PanelResult result = DemoProjectCopy().run("create\nshow\n", environment);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace velkaro::testing
