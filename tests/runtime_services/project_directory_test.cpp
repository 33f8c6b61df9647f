// SPDX-License-Identifier: MIT
#include "runtime/core/project_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "helpers.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::TempDir;

// The fixture lays out a small project and a second directory that plays drive C, and the tests
// turn Windows names into paths with fullPath and back into project names with projectRelative.
// Each component is matched against the disk, first exactly and then ignoring case, and what is
// not found keeps the spelling it was given. The files are empty because only their names matter.
class ProjectDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs after the members are constructed, so the directory object exists before these
        // files do and has to find them when it is asked.
        project.write("Standard/OK.wmf", "");
        project.write("Standard/flag_3_1024.bmp", "");
        project.write("Program/Panvex.mdb", "");
        project.write("Parameter/Program.ini", "");
        driveC.write("MorvekPresets.ini", "");
    }

    // Joins the path without looking at the disk, so the expected values do not depend on the
    // lookup under test.
    std::string in(const TempDir& dir, const std::string& rest) {
        return (dir.path() / rest).string();
    }

    TempDir project, driveC;
    // Members are initialised in the order of their declaration, so this one must stay below the
    // two directories whose paths it reads.
    ProjectDirectory directory{project.path().string(), driveC.path().string(), true};
};

TEST_F(ProjectDirectoryTest, MapsWindowsNamesComponentByComponent) {
    struct Case {
        const char* name;
        std::string given;
        std::string expected;
    } cases[] = {
        {"exact spelling", "Standard\\OK.wmf", in(project, "Standard/OK.wmf")},
        {"forward slashes", "Program/Panvex.mdb", in(project, "Program/Panvex.mdb")},
        {"case of every component", "standard\\ok.WMF", in(project, "Standard/OK.wmf")},
        {"case of the directory only", "STANDARD\\flag_3_1024.bmp",
         in(project, "Standard/flag_3_1024.bmp")},
        {"missing file keeps its spelling", "standard\\Flag_9_1024.bmp",
         in(project, "Standard/Flag_9_1024.bmp")},
        {"missing directory keeps the rest", "Velkaro\\Velkaro.mdb",
         in(project, "Velkaro/Velkaro.mdb")},
        {"found part after a missing one is not searched", "Nowhere\\standard\\ok.wmf",
         in(project, "Nowhere/standard/ok.wmf")},
        {"doubled separators", "Parameter\\\\Program.ini", in(project, "Parameter/Program.ini")},
        {"the project itself", "", project.path().string()},
        {"drive C", "C:\\MorvekPresets.ini", in(driveC, "MorvekPresets.ini")},
        {"drive c in lower case and file case", "c:\\morvekpresets.INI",
         in(driveC, "MorvekPresets.ini")},
        {"drive C with forward slash, missing file", "C:/New.ini", in(driveC, "New.ini")},
    };
    // For "standard\Flag_9_1024.bmp" the first part is found as Standard, the second is not and
    // stays as given. After the missing "Nowhere" the lookup stops, so "standard" keeps its small
    // letter although the project has a Standard.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(directory.fullPath(c.given), c.expected);
    }
}

TEST_F(ProjectDirectoryTest, PrefersTheExactSpellingWhenSeveralMatch) {
    // Needs a file system that tells case apart; otherwise this would be the same file as OK.wmf.
    project.write("Standard/ok.wmf", "");
    EXPECT_EQ(directory.fullPath("Standard\\ok.wmf"), in(project, "Standard/ok.wmf"));
    EXPECT_EQ(directory.fullPath("Standard\\OK.wmf"), in(project, "Standard/OK.wmf"));
    EXPECT_EQ(directory.fullPath("Standard\\Ok.wmf"),
              in(project, "Standard/OK.wmf"));  // sorted first
}

TEST_F(ProjectDirectoryTest, GivesProjectRelativeNamesAsSpelledOnDisk) {
    EXPECT_EQ(directory.projectRelative(directory.fullPath("standard\\ok.wmf")), "Standard/OK.wmf");
    // This path has not gone through fullPath, so projectRelative has to find the spelling on disk
    // by itself.
    EXPECT_EQ(directory.projectRelative(in(project, "STANDARD/flag_3_1024.bmp")),
              "Standard/flag_3_1024.bmp");
    EXPECT_EQ(directory.projectRelative("/elsewhere/OK.wmf"), "/elsewhere/OK.wmf");
    // The path begins with the same characters as the project's but names a neighbour, so a match
    // of the prefix counts only if it ends at a separator.
    EXPECT_EQ(directory.projectRelative(project.path().string() + "x/OK.wmf"),
              project.path().string() + "x/OK.wmf");
}

TEST_F(ProjectDirectoryTest, FindsAnEntryMadeAfterALookupIgnoringCase) {
    // Once with the directory just changed, once with it long settled, whose listing the
    // project service keeps between lookups.
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "settled" : "just changed");
        // Each pass has its own name, so the file made in the first cannot answer the lookup of
        // the second.
        const std::string name = settled ? "late_settled.gif" : "late.gif";
        if (settled)
            std::filesystem::last_write_time(
                project.path() / "Standard",
                std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        // Nothing matches yet, so the name comes back as given. This lookup also gives the service
        // the chance to keep a listing that the next write makes out of date.
        EXPECT_EQ(directory.fullPath("standard\\" + name), in(project, "Standard/" + name));
        // Dropping the first four letters turns "late.gif" into "LATE.gif", which only a search
        // ignoring case can find.
        project.write("Standard/LATE" + name.substr(4), "");
        EXPECT_EQ(directory.fullPath("standard\\" + name),
                  in(project, "Standard/LATE" + name.substr(4)));
    }
}

}  // namespace
}  // namespace velkaro::runtime
