// SPDX-License-Identifier: MIT
// The [Access] section of velkaro-project.ini: its defaults, what it takes, and each line it
// refuses with the file's line and reason.

#include "runtime/access/access_settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../support/temp_dir.h"
#include "runtime/core/project_settings.h"

namespace velkaro::testing {
namespace {

using runtime::access::AccessSettings;
using runtime::access::LevelSource;

// Writes an [Access] section to a fresh project file for each case, reads it through the project
// settings and compares both the resulting settings and the text the diagnostics print. A refused
// line must leave its setting at the default and be told with its line number.
TEST(AccessSettings, DefaultsTakenValuesAndRefusedLines) {
    const struct {
        const char* section;
        LevelSource source;
        int base;
        int idle;
        std::string told;  // after the file's name
    } cases[] = {
        {"", LevelSource::Login, 0, 10, ""},
        {"Source=machine\nBaseLevel=2\nIdleLogout=0\n", LevelSource::Machine, 2, 0, ""},
        {"source=Both\nidlelogout=1440\n", LevelSource::Both, 0, 1440, ""},
        {"Source=keyswitch\n", LevelSource::Login, 0, 10,
         ":2: Source must be login, machine or both\n"},
        {"BaseLevel=6\n", LevelSource::Login, 0, 10, ":2: BaseLevel must be 0 to 5\n"},
        {"IdleLogout=-1\n", LevelSource::Login, 0, 10,
         ":2: IdleLogout must be 0 to 1440 minutes\n"},
        {"IdleLogout=ten\n", LevelSource::Login, 0, 10,
         ":2: IdleLogout must be 0 to 1440 minutes\n"},
        {"Password=1234\n", LevelSource::Login, 0, 10,
         ":2: unknown setting 'Password' in [Access]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        TempDir dir;
        const std::string file =
            dir.write("velkaro-project.ini", std::string("[Access]\n") + c.section);
        std::ostringstream told;
        AccessSettings settings;
        {
            // The inner block destroys the diagnostics before told is compared, so whatever they
            // write up to their end is included.
            runtime::SettingsDiagnostics diagnostics(file, told);
            runtime::ProjectSettings project = runtime::readProjectSettings(diagnostics);
            settings = runtime::access::readAccessSettings(project.take("Access"), diagnostics);
        }
        EXPECT_EQ(settings.source, c.source);
        EXPECT_EQ(settings.baseLevel, c.base);
        EXPECT_EQ(settings.idleLogoutMinutes, c.idle);
        // An accepted section must print nothing at all, not even the file's name.
        EXPECT_EQ(told.str(), c.told.empty() ? "" : file + c.told);
    }
}

}  // namespace
}  // namespace velkaro::testing
