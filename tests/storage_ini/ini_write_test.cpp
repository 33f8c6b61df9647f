// SPDX-License-Identifier: MIT
// Setting entries and writing the model back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/failure.h"
#include "ini_host.h"
#include "runtime/core/file_system.h"
#include "storage/ini_model.h"

namespace velkaro {
namespace {

using testing::IniTestHost;
using testing::readFile;
using testing::writeFile;

// Sets entries in the ini model and compares the file that CloseIni writes back, byte for byte.
// Most tests go through one path: write a text, open it, apply a list of these settings in order
// with OutputIni, close, and read the file again. OutputIni changes only the model, and CloseIni
// writes it only if something was set. The remaining tests cover value kinds, missing files, names
// in another case and a write that fails, where the model must be released so that no change leaks
// into the next file.
struct Setting {
    Variant Wert;
    std::string Sektion, Eintrag;
};

class IniWrite : public ::testing::Test {
  protected:
    std::string file() const { return host.file("MorvekPresets.ini"); }

    // Opens `text` as the presets file, sets `settings`, closes it and returns the file.
    std::string rewrite(const std::string& text, const std::vector<Setting>& settings) {
        writeFile(file(), text);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return the text.
        EXPECT_TRUE(OpenIni(file(), false, false, "WerteSchreiben"));
        for (const Setting& s : settings) OutputIni(s.Wert, s.Sektion, s.Eintrag);
        CloseIni("WerteSchreiben");
        return readFile(file());
    }

    IniTestHost host;
};

TEST_F(IniWrite, RewriteKeepsEveryLineInItsPlace) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Setting> settings;
        std::string expected;
    };
    // Expected texts are whole files, so lines nobody set are checked too. Where settings
    // alternate between sections, a3 goes in after B has already grown: A must end as a, a2, a3
    // and c must still be the entry that is set. In the blanks case the name "key " keeps its
    // blank while "  new value  " loses its own, giving "key =new value".
    const Case cases[] = {
        {"an existing entry keeps its place",
         "[A]\r\nx=1\r\ny=2\r\n",
         {{"5", "A", "x"}},
         "[A]\r\nx=5\r\ny=2\r\n"},
        {"the entry is found ignoring case and keeps its spelling",
         "[Project]\r\nKey=1\r\n",
         {{"2", "PROJECT", "KEY"}},
         "[Project]\r\nKey=2\r\n"},
        {"a new entry follows the last entry line of its section",
         "[A]\r\nx=1\r\n\r\n; next\r\n[B]\r\ny=2\r\n",
         {{"3", "a", "z"}},
         "[A]\r\nx=1\r\nz=3\r\n\r\n; next\r\n[B]\r\ny=2\r\n"},
        {"a new entry of an empty section follows the section line",
         "[A]\r\n\r\n[B]\r\ny=2\r\n",
         {{"3", "A", "z"}},
         "[A]\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"entries inserted into two sections",
         "[A]\r\na=1\r\n[B]\r\nb=1\r\n[C]\r\nc=1\r\n",
         {{"2", "A", "a2"}, {"3", "B", "b2"}, {"4", "A", "a3"}, {"5", "C", "c"}},
         "[A]\r\na=1\r\na2=2\r\na3=4\r\n[B]\r\nb=1\r\nb2=3\r\n[C]\r\nc=5\r\n"},
        {"a new section goes to the end of the file",
         "[A]\r\nx=1\r\n; end\r\n\r\n",
         {{"2", "B", "y"}, {"3", "B", "z"}},
         "[A]\r\nx=1\r\n; end\r\n\r\n[B]\r\ny=2\r\nz=3\r\n"},
        {"lines before the first section, loose entries and malformed lines stay",
         "; head\r\nloose=1\r\n\r\n[A]\r\nbad[line=2\r\nx=1\r\n",
         {{"9", "A", "x"}},
         "; head\r\nloose=1\r\n\r\n[A]\r\nbad[line=2\r\nx=9\r\n"},
        {"only loose entries and kept lines",
         "k=1\r\n; c\r\n",
         {{"2", "S", "k"}},
         "k=1\r\n; c\r\n[S]\r\nk=2\r\n"},
        {"blanks around = stay, the set value is trimmed",
         "[A]\r\nkey = value\r\n",
         {{"  new value  ", "A", "key "}},
         "[A]\r\nkey =new value\r\n"},
        {"LF lines are written with CRLF",
         "[A]\nx=1\n\n[B]\ny=2",
         {{"3", "B", "z"}},
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\nz=3\r\n"},
        {"CR lines are written with CRLF", "[A]\rx=1\r", {{"2", "A", "x"}}, "[A]\r\nx=2\r\n"},
        {"mixed ends, the last line without one, and lines after a changed value",
         "[A]\r\nx=1\ny=2\r\nz=3\r\n; c\rw=4",
         {{"5", "A", "y"}},
         "[A]\r\nx=1\r\ny=5\r\nz=3\r\n; c\r\nw=4\r\n"},
        {"a section line is written as its name in brackets",
         " [A] ; first\r\nx=1\r\n[B]x\r\ny=2\r\n",
         {{"3", "B", "y"}},
         "[A]\r\nx=1\r\n[B]\r\ny=3\r\n"},
        {"bytes above 0x7f pass unchanged",
         "[Spr\xe4"
         "che]\r\n; \xa7 1\r\nName=M\xfc"
         "ller\r\n",
         {{"\xc4\xd6\xdc",
           "Spr\xe4"
           "che",
           "Stra\xdf"
           "e"}},
         "[Spr\xe4"
         "che]\r\n; \xa7 1\r\nName=M\xfc"
         "ller\r\nStra\xdf"
         "e=\xc4\xd6\xdc\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewrite(c.text, c.settings), c.expected);
    }
    // Reports pile up over the loop, so this covers every case.
    EXPECT_TRUE(host.errors().empty());
}

// Of two sections or entries of one name the first is set; a new entry joins the first
// section of its name.
TEST_F(IniWrite, RepeatedSectionsAndEntriesSetTheFirst) {
    // The first k goes from 1 to 9 and then to 4, as "s"/"K" and "S"/"k" name the same entry. K=2
    // and the second section stay as they are, and m is added after K=2, the last entry of the
    // first section.
    EXPECT_EQ(rewrite("[S]\r\nk=1\r\nK=2\r\n[s]\r\nk=3\r\n",
                      {{"9", "s", "K"}, {"new", "S", "m"}, {"4", "S", "k"}}),
              "[S]\r\nk=4\r\nK=2\r\nm=new\r\n[s]\r\nk=3\r\n");
    // This lookup runs after CloseIni: a successful close leaves the entries readable, whereas a
    // failed write empties the model.
    EXPECT_EQ(InputIniString("S", "m", false), "new");
}

TEST_F(IniWrite, ValueTextsByKind) {
    struct Case {
        const char* name;
        Variant Wert;
        std::string expected;
    };
    // The typed initialisers matter, because the C++ type picks the kind the Variant holds.
    // Booleans come out in the lower-case form that InputIniBoolean accepts, and strings lose
    // their outer blanks.
    const Case cases[] = {
        {"Integer", std::int16_t{-3}, "-3"},
        {"Long", std::int32_t{100000}, "100000"},
        {"Single", 2.5f, "2.5"},
        {"Double", 0.1, "0.1"},
        {"Byte", std::uint8_t{255}, "255"},
        {"Boolean true", true, "true"},
        {"Boolean false", false, "false"},
        {"String", " a b ", "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty text, each case also has to create the section.
        EXPECT_EQ(rewrite("", {{c.Wert, "Project", "Wert"}}),
                  "[Project]\r\nWert=" + c.expected + "\r\n");
    }
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(host.errors().empty());
}

TEST_F(IniWrite, OtherKindsAreToldAndWrittenAsPlainText) {
    struct Case {
        const char* name;
        Variant Wert;
        std::string message, expected;
    };
    // The message ends with the number of the Variant's kind. Dates count days from 1899-12-30, so
    // 45000 is 2023-03-15 and the .5 is noon.
    const Case cases[] = {
        {"Date", Variant::Date{45000.5}, "Ini Save:  wrong data type  7", "2023-03-15 12:00:00"},
        {"Empty", Variant(), "Ini Save:  wrong data type  0", ""},
        {"Null", Variant::null(), "Ini Save:  wrong data type  1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared for each case but errors are not, so the count after the loop
        // covers all three kinds.
        host.clearMessages();
        EXPECT_EQ(rewrite("", {{c.Wert, "Project", "Wert"}}),
                  "[Project]\r\nWert=" + c.expected + "\r\n");
        EXPECT_EQ(host.messages(), std::vector<std::string>{c.message});
    }
    // Null has no text: that statement is reported, the entry is still set.
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].number, 94);
    EXPECT_EQ(IniTestHost::procedureOf(host.errors()[0]), "OutputIni");
}

TEST_F(IniWrite, MissingFileIsCreatedWithOneSection) {
    // False only says that the file is missing; the model is held all the same, and closing it
    // after the settings creates the file.
    EXPECT_FALSE(OpenIni(file(), false, false, "WerteSchreiben"));
    OutputIni(std::int16_t{1}, "Project", "Sprache");
    OutputIni("de", "Project", "Format");
    CloseIni("WerteSchreiben");
    EXPECT_EQ(readFile(file()), "[Project]\r\nSprache=1\r\nFormat=de\r\n");
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(IniWrite, OnlyAChangedModelIsWritten) {
    // A rewrite would end the lines in CRLF.
    const std::string text = "[A]\nx=1\n";
    // The LF line ends are the detector: any write, even of equal content, would turn them into
    // CRLF.
    writeFile(file(), text);
    ASSERT_TRUE(OpenIni(file(), false, false, "WerteSchreiben"));
    EXPECT_EQ(FindeIniEintrag("A", "x", false), "1");
    CloseIni("WerteSchreiben");
    EXPECT_EQ(readFile(file()), text);

    // Setting the value an entry already has still counts as a change, as the CRLF ends show.
    EXPECT_EQ(rewrite(text, {{"1", "A", "x"}}), "[A]\r\nx=1\r\n");
}

TEST_F(IniWrite, ProjectNameInAnotherCaseRewritesTheFileOnDisk) {
    const std::string onDisk = host.file("Parameter/Program.ini");
    writeFile(onDisk, "[Project]\r\nSprache=1\r\n");

    // Neither the directory nor the file is spelled as on disk, so the name has to be matched to
    // the existing file ignoring case.
    ASSERT_TRUE(OpenIni("PARAMETER\\program.INI", true, false, "WerteSchreiben"));
    EXPECT_EQ(iniModel().IniDatei, onDisk);
    EXPECT_EQ(FindeIniEintrag("Project", "Sprache", false), "1");
    OutputIni("2", "Project", "Sprache");
    CloseIni("WerteSchreiben");

    EXPECT_EQ(readFile(onDisk), "[Project]\r\nSprache=2\r\n");
    const std::filesystem::path project = host.fullPath("");
    std::vector<std::string> names;
    // Walks the whole project, because a second file under the caller's spelling would lie in a
    // directory of its own and the content check above would not notice it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(project)) {
        names.push_back(entry.path().lexically_relative(project).string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Parameter", "Parameter/Program.ini"}));
    EXPECT_TRUE(host.errors().empty());
}

TEST_F(IniWrite, ChangedMarkOfOneFileDoesNotCreateAnother) {
    // Leaves the model just after a changed file was written. If the changed mark outlived that,
    // closing the missing file below would create it.
    rewrite("[A]\r\nx=1\r\n", {{"2", "A", "x"}});
    const std::string missing = host.file("Program.ini");
    EXPECT_FALSE(OpenIni(missing, false, false, "WerteSchreiben"));
    CloseIni("WerteSchreiben");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Fails every replacement, as a full disk does.
class FullDisk : public runtime::FileSystemWrapper {
  public:
    using FileSystemWrapper::FileSystemWrapper;
    // Throws before anything is written, so the old file stays whole.
    void replaceFile(const std::string& path, const std::string&) override {
        throw Failure(61, "Disk full: '" + path + "'");
    }
};

TEST_F(IniWrite, FailedWriteIsReportedAndReleasesTheModel) {
    const std::string text = "[A]\r\nx=1\r\n";
    writeFile(file(), text);
    // Built over the real file system, so that opening and reading still work and only the
    // replacement fails. It is local while the host lives on, which is why the real files are put
    // back before the test ends.
    FullDisk fullDisk(host.realFiles());
    host.useFiles(fullDisk);

    ASSERT_TRUE(OpenIni(file(), false, false, "WerteSchreiben"));
    OutputIni("2", "A", "x");
    CloseIni("WerteSchreiben");

    EXPECT_EQ(readFile(file()), text);
    // CloseIni does not let the failure out; it becomes one report under the name its caller
    // passed.
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].number, 61);
    EXPECT_EQ(IniTestHost::procedureOf(host.errors()[0]), "WerteSchreiben");
    // Everything is reset in spite of the failure: a model still held would block each later open,
    // and a mark or name left over could send the lost change to a file.
    EXPECT_FALSE(iniModel().IniOffen);
    EXPECT_FALSE(iniModel().IniGeaendert);
    EXPECT_EQ(iniModel().IniDatei, "");
    EXPECT_EQ(iniModel().AnzahlSektionen(), 0);

    // The next file opens, and the lost changes never reach it.
    host.useFiles(host.realFiles());
    const std::string other = host.file("Program.ini");
    // LF ends again, so that any write by the close below would show.
    writeFile(other, "[B]\ny=1\n");
    EXPECT_TRUE(OpenIni(other, false, false, "WerteSchreiben"));
    EXPECT_EQ(FindeIniEintrag("A", "x", false), "");
    CloseIni("WerteSchreiben");
    EXPECT_EQ(readFile(other), "[B]\ny=1\n");
}

}  // namespace
}  // namespace velkaro
