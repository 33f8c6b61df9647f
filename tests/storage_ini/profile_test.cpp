// SPDX-License-Identifier: MIT
// One key read straight from a file: the profile reader and LoadIniBoolean.
#include <gtest/gtest.h>

#include "ini_host.h"
#include "runtime/core/profile_reader.h"
#include "storage/ini_model.h"

namespace velkaro {
namespace {

using testing::IniTestHost;
using testing::writeFile;

// Checks how a single key is read directly from an ini file, first through the platform's profile
// reader and then through LoadIniBoolean, which accepts Boolean words only and can show a message.
// The first two tests run tables of file texts, putting each row's text under the same path before
// the call. The last one has the ini model hold another file and checks that a direct read leaves
// that state as it was.
class Profile : public ::testing::Test {
  protected:
    IniTestHost host;
};

TEST_F(Profile, ReaderAnswersAsTheWindowsProfileCall) {
    struct Case {
        const char* name;
        std::string text;
        std::string section, key, defaultValue;
        // Counts the terminating null as the Windows call does, so size 4 turns "abcdef" into
        // "abc".
        int size;
        std::string expected;
    };
    // With the default " " a missing key reads as "", because trailing blanks of the default are
    // dropped. Rows that must tell a missing key from an empty value therefore use "d".
    const Case cases[] = {
        {"value", "[Project]\r\nVWStudio=true\r\n", "Project", "VWStudio", " ", 255, "true"},
        {"names ignore case", "[project]\r\nvwstudio=1\r\n", "PROJECT", "VWStudio", " ", 255, "1"},
        {"blanks around names and value", "  [ Project ]  \r\n \tKey\t = a b \t\r\n", "Project",
         "Key", " ", 255, "a b"},
        {"double quotes removed", "[S]\r\nk=\" a \"\r\n", "S", "k", " ", 255, " a "},
        {"single quotes removed", "[S]\r\nk='a'\r\n", "S", "k", " ", 255, "a"},
        {"unpaired quotes stay", "[S]\r\nk=\"a'\r\n", "S", "k", " ", 255, "\"a'"},
        {"first key wins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", " ", 255, "1"},
        {"only the first section of a name", "[S]\r\na=1\r\n[S]\r\nk=2\r\n", "S", "k", "d", 255,
         "d"},
        {"comment is no key", "[S]\r\n;k=1\r\n", "S", "k", "d", 255, "d"},
        {"value cut to size - 1", "[S]\r\nk=abcdef\r\n", "S", "k", " ", 4, "abc"},
        {"key of another section", "[S]\r\nk=1\r\n[T]\r\n", "T", "k", " ", 255, ""},
        {"missing key gives the default without trailing blanks", "[S]\r\n", "S", "k", "ab  ", 255,
         "ab"},
        {"the default \" \" gives \"\"", "[S]\r\n", "S", "k", " ", 255, ""},
        {"the default is cut too", "", "S", "k", "abcdef", 3, "ab"},
        {"LF lines", "[S]\nj=0\nk=1\n", "S", "k", " ", 255, "1"},
        {"CR lines", "[S]\rj=0\rk=1\r", "S", "k", " ", 255, "1"},
        {"bytes above 0x7f", "[S]\r\nk=M\xfc\r\n", "S", "k", " ", 255, "M\xfc"},
    };
    host::ProfileReader& profiles = host::platform().profiles();
    const std::string file = host.file("profile.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, c.text);
        EXPECT_EQ(profiles.getPrivateProfileString(c.section, c.key, c.defaultValue, c.size, file),
                  c.expected);
    }
    // A missing file takes the same path as a missing key: "d " comes back as "d".
    EXPECT_EQ(profiles.getPrivateProfileString("S", "k", "d ", 255, host.file("missing.ini")), "d");
}

TEST_F(Profile, LoadIniBooleanReadsTheFileItself) {
    struct Case {
        const char* name;
        std::string text;  // of "Parameter\Program.ini", or nothing for a missing file
        bool expected;
        bool told;  // shows its message when asked
    };
    const Case cases[] = {
        {"true", "[Project]\r\nVWStudio=true\r\n", true, false},
        {"TRUE in quotes and blanks", "[PROJECT]\nvwstudio = \"TRUE\" \n", true, false},
        {"false", "[Project]\r\nVWStudio=False\r\n", false, false},
        {"1 is no Boolean", "[Project]\r\nVWStudio=1\r\n", false, true},
        {"missing key", "[Project]\r\nOther=true\r\n", false, true},
        {"missing section", "[Other]\r\nVWStudio=true\r\n", false, true},
        {"missing file", "", false, true},
    };
    const std::string file = host.fullPath("Parameter\\Program.ini");
    // One text serves all failures, a value that is no Boolean included, and it names the file as
    // the caller passed it, not its full path.
    const std::string message =
        "File 'Parameter\\Program.ini' or Section [Project] or Entry 'VWStudio' not found";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the "missing file" row would read the file of the row before it and still
        // pass, as that one also expects false and a message.
        std::filesystem::remove(file);
        if (!c.text.empty()) writeFile(file, c.text);
        for (const bool MitMeldung : {false, true}) {
            host.clearMessages();
            // The true passed here is no fallback result: the rows with a missing key, section or
            // file expect false.
            EXPECT_EQ(
                LoadIniBoolean("Project", "VWStudio", "Parameter\\Program.ini", true, MitMeldung),
                c.expected);
            EXPECT_EQ(host.messages(), MitMeldung && c.told ? std::vector<std::string>{message}
                                                            : std::vector<std::string>{});
        }
    }
    // A value that is not found gives at most a message, never an error report.
    EXPECT_TRUE(host.errors().empty());
}

TEST_F(Profile, LoadIniBooleanLeavesTheModelAlone) {
    writeFile(host.fullPath("C:\\MorvekPresets.ini"), "[Project]\r\nk=true\r\n");
    // Other.ini was not written, so opening it yields false, yet the model keeps its name, which
    // the checks below rely on.
    ASSERT_FALSE(OpenIni(host.file("Other.ini"), false, false, "WerteSchreiben"));
    EXPECT_TRUE(LoadIniBoolean("Project", "k", "C:\\MorvekPresets.ini", true, true));
    EXPECT_EQ(iniModel().IniDatei, host.file("Other.ini"));
    // Had the read gone through the model, its [Project] section would be counted here.
    EXPECT_EQ(iniModel().AnzahlSektionen(), 0);
}

}  // namespace
}  // namespace velkaro
