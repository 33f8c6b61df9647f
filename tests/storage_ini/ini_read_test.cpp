// SPDX-License-Identifier: MIT
// Opening a file and answering lookups from the model.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "base/failure.h"
#include "ini_host.h"
#include "runtime/core/file_system.h"
#include "storage/ini_model.h"

namespace velkaro {
namespace {

using testing::IniTestHost;

// Opens ini texts through OpenIni and checks what lookups answer from the one model that all ini
// calls share, along with the message boxes and error reports the host collects. The model holds a
// file until CloseIni, and while it does, another OpenIni is refused, so tests that open several
// files close in between. A missing file still opens an empty model, whereas one that cannot be
// read is reported and leaves the model closed. The failure tests go on to set an entry and close,
// which shows that such settings reach no file.
class IniRead : public ::testing::Test {
  protected:
    // Writes `text` to "Parameter\Program.ini" of the project and opens it.
    bool open(const std::string& text) {
        testing::writeFile(host.fullPath("Parameter\\Program.ini"), text);
        // The first flag says that the name is relative to the project; tests with full paths pass
        // false. The second asks for a message box if the file is missing. The last argument is
        // the procedure name under which a failed read is reported.
        return OpenIni("Parameter\\Program.ini", true, true, "Aufrufer");
    }

    IniTestHost host;
};

TEST_F(IniRead, LookupsFollowTheLineFormat) {
    struct Case {
        const char* name;
        std::string text;
        std::string Sektion, Eintrag, expected;
    };
    // An expected "" stands for "not found". A line is a section as soon as a "]" follows a "[",
    // whatever surrounds them: in "x]y[S]z]" the "[" is at 3 and the first "]" after it at 5,
    // which leaves "S". Literals are split after \xe4 and \xdf because a hex escape would swallow
    // the following "c" or "e" as further digits.
    const Case cases[] = {
        {"blanks around = belong to name and value", "[S]\r\nkey = value\r\n", "S", "key ",
         " value"},
        {"a name without its blank is another name", "[S]\r\nkey = value\r\n", "S", "key", ""},
        {"blanks inside the brackets belong to the section", "[ S ]\r\nk=1\r\n", " S ", "k", "1"},
        {"a section name without its blanks is another", "[ S ]\r\nk=1\r\n", "S", "k", ""},
        {"the value keeps further equals signs", "[S]\r\na=b=c\r\n", "S", "a", "b=c"},
        {"a value with both brackets is a section line", "[S]\r\nk=[T]\r\nm=1\r\n", "T", "m", "1"},
        {"... and no entry", "[S]\r\nk=[T]\r\n", "S", "k", ""},
        {"\"[\" without \"]\" drops the line", "[S]\r\nk[=1\r\nm=2\r\n", "S", "k[", ""},
        {"... and the section goes on", "[S]\r\nk[=1\r\nm=2\r\n", "S", "m", "2"},
        {"the name runs to the first \"]\" after \"[\"", "x]y[S]z]\r\nk=1\r\n", "S", "k", "1"},
        {"sections ignore case", "[Project]\r\nKey=1\r\n", "PROJECT", "key", "1"},
        {"the first of two entries wins", "[S]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
        {"the first of two sections wins", "[S]\r\nk=1\r\n[s]\r\nm=2\r\n", "S", "m", ""},
        {"entries before the first section are never found", "k=1\r\n[S]\r\n", "S", "k", ""},
        {"lines end in LF", "[S]\nk=1\nm=2\n", "S", "m", "2"},
        {"lines end in CR", "[S]\rk=1\rm=2\r", "S", "m", "2"},
        {"mixed line ends", "[S]\r\nk=1\nm=2\rn=3", "S", "n", "3"},
        {"a value is not trimmed when read", "[S]\r\nk=  1 \r\n", "S", "k", "  1 "},
        {"bytes above 0x7f match themselves",
         "[Spr\xe4"
         "che]\r\nStra\xdf"
         "e=M\xfc\r\n",
         "SPR\xe4"
         "CHE",
         "STRA\xdf"
         "E",
         "M\xfc"},
        {"upper case is ASCII only",
         "[Spr\xe4"
         "che]\r\nk=1\r\n",
         "SPR\xc4"
         "CHE",
         "k", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c.text));
        EXPECT_EQ(FindeIniEintrag(c.Sektion, c.Eintrag, false), c.expected);
        EXPECT_EQ(InputIniString(c.Sektion, c.Eintrag, false), c.expected);
        // Without this the next open would be refused and the lookups would answer from the
        // previous case.
        CloseIni("Aufrufer");
    }
    // Checked once after the loop, as both collections grow over all cases.
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(host.errors().empty());
}

TEST_F(IniRead, MissingEntryShowsItsMessageOnlyWhenAsked) {
    ASSERT_TRUE(open("[Footer]\r\nF1=a.gif\r\n"));
    EXPECT_EQ(FindeIniEintrag("Footer", "F2", false), "");
    EXPECT_TRUE(host.messages().empty());

    // The message repeats the section as the caller spelled it, "footer", and not as the file has
    // it.
    EXPECT_EQ(FindeIniEintrag("footer", "F2", true), "");
    // F1 exists, but in another section; a missing section and a missing entry share one message
    // text.
    EXPECT_EQ(InputIniString("Machine1", "F1", true), "");
    const std::string file = host.fullPath("Parameter\\Program.ini");
    EXPECT_EQ(host.messages(),
              (std::vector<std::string>{
                  "Section [footer] or Entry 'F2' in file '" + file + "' not found",
                  "Section [Machine1] or Entry 'F1' in file '" + file + "' not found"}));
}

TEST_F(IniRead, InputIniBooleanIsTrueOnlyForTheWordTrue) {
    // The value of f keeps its leading blank, since reading does not trim, and so is not the word.
    // g is not in the text at all and counts as false.
    ASSERT_TRUE(open("[S]\r\na=true\r\nb=True\r\nc=TRUE\r\nd=1\r\ne=false\r\nf= true\r\n"));
    const std::pair<const char*, bool> cases[] = {{"a", true},  {"b", true},  {"c", true},
                                                  {"d", false}, {"e", false}, {"f", false},
                                                  {"g", false}};
    for (const auto& [Eintrag, expected] : cases) {
        SCOPED_TRACE(Eintrag);
        EXPECT_EQ(InputIniBoolean("S", Eintrag, false), expected);
    }
}

TEST_F(IniRead, OpenHoldsOneFileAtATime) {
    ASSERT_TRUE(open("[S]\r\nk=1\r\n"));
    EXPECT_EQ(iniModel().IniDatei, host.fullPath("Parameter\\Program.ini"));
    EXPECT_TRUE(iniModel().IniOffen);
    EXPECT_FALSE(iniModel().IniGeaendert);

    testing::writeFile(host.file("other.ini"), "[T]\r\nm=2\r\n");
    // The file exists, so false here means that another one is still held. The two checks that
    // follow show that the refused call left the held model alone.
    EXPECT_FALSE(OpenIni(host.file("other.ini"), false, true, "Aufrufer"));
    EXPECT_EQ(FindeIniEintrag("S", "k", false), "1");
    EXPECT_EQ(iniModel().IniDatei, host.fullPath("Parameter\\Program.ini"));

    CloseIni("Aufrufer");
    EXPECT_FALSE(iniModel().IniOffen);
    EXPECT_TRUE(OpenIni(host.file("other.ini"), false, true, "Aufrufer"));
    // Opening replaces the content: nothing of the first file can be found any more.
    EXPECT_EQ(FindeIniEintrag("S", "k", false), "");
    EXPECT_EQ(FindeIniEintrag("T", "m", false), "2");
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(IniRead, MissingFileHoldsAnEmptyModel) {
    for (const bool MitMeldung : {false, true}) {
        SCOPED_TRACE(MitMeldung);
        host.clearMessages();
        // Returns false although the model is open afterwards. The return value tells whether the
        // file was there, IniOffen whether the model is held.
        EXPECT_FALSE(OpenIni("Velkaro\\Velkaro.ini", true, MitMeldung, "Aufrufer"));
        EXPECT_TRUE(iniModel().IniOffen);
        EXPECT_EQ(iniModel().AnzahlSektionen(), 0);
        const std::string file = host.fullPath("Velkaro\\Velkaro.ini");
        EXPECT_EQ(host.messages(), MitMeldung
                                       ? std::vector<std::string>{"File '" + file + "' not found"}
                                       : std::vector<std::string>{});
        CloseIni("Aufrufer");
        // Closing without a setting creates no file.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_TRUE(host.errors().empty());
}

// A file that exists but cannot be read is no missing file: reported, and the settings
// made afterwards never replace it.
TEST_F(IniRead, AFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
    const std::string path = host.fullPath("Parameter\\Program.ini");
    // With its line end the text is two bytes over the bound.
    const std::string large = std::string(runtime::PosixFileSystem::kMaxReadBytes, ';') + "\r\n";
    // Root reads a file of mode 000: the refusal a user would meet comes from a wrapper.
    struct Unreadable : runtime::FileSystemWrapper {
        using FileSystemWrapper::FileSystemWrapper;
        std::optional<std::string> readFile(const std::string& name) override {
            throw Failure(70, "Permission denied: '" + name + "' (Permission denied)");
        }
    } unreadable(host.realFiles());
    // `make` puts the obstacle at the path and `unchanged` tells afterwards whether it is still
    // there as made. Both capture by reference and run inside the loop.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<bool()> unchanged;
    };
    const Case cases[] = {
        {"a directory", [&] { std::filesystem::create_directories(path); },
         [&] { return std::filesystem::is_directory(path); }},
        {"a FIFO",
         [&] {
             std::filesystem::create_directories(std::filesystem::path(path).parent_path());
             ::mkfifo(path.c_str(), 0600);
         },
         [&] { return std::filesystem::is_fifo(path); }},
        {"larger than any ini file", [&] { testing::writeFile(path, large); },
         [&] { return testing::readFile(path) == large; }},
        {"no permission",
         [&] {
             testing::writeFile(path, "; 351 bytes of comments\r\n");
             host.useFiles(unreadable);
         },
         [&] { return testing::readFile(path) == "; 351 bytes of comments\r\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same path, and the previous one left a directory, FIFO or file there.
        std::filesystem::remove_all(path);
        c.make();
        EXPECT_FALSE(OpenIni("Parameter\\Program.ini", true, true, "Aufrufer"));
        // The message box asked for is meant for missing files only; this failure goes to the
        // error report instead.
        EXPECT_TRUE(host.messages().empty());
        ASSERT_EQ(host.errors().size(), 1u);
        EXPECT_EQ(IniTestHost::procedureOf(host.errors()[0]), "Aufrufer");
        EXPECT_NE(host.errors()[0].description.find(path), std::string::npos);
        EXPECT_FALSE(iniModel().IniOffen);

        // Neither call may write, as no model is held; a replacement here would destroy the
        // content that could not be read.
        OutputIni(true, "Project", "WithLineDisplayGroup");
        CloseIni("Aufrufer");
        EXPECT_TRUE(c.unchanged());
        // The last case swaps in the wrapper. Clearing the reports lets each case expect exactly
        // one.
        host.useFiles(host.realFiles());
        host.clearErrors();
    }
}

TEST_F(IniRead, FileWithoutFullNameIsNotOpened) {
    ASSERT_TRUE(open("[S]\r\nk=1\r\n"));
    // Leaves a changed and saved model behind, so a later write under the old name would show in
    // that file.
    OutputIni("2", "S", "k");
    CloseIni("Aufrufer");
    // Without the project service a project-relative name cannot be turned into a full path.
    host::platform().services.project = nullptr;

    EXPECT_FALSE(OpenIni("Velkaro\\Velkaro.ini", true, true, "Aufrufer"));
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].number, 91);
    // Reported under OpenIni's own name, unlike a failed read, which goes under the caller's.
    EXPECT_EQ(IniTestHost::procedureOf(host.errors()[0]), "OpenIni");
    EXPECT_FALSE(iniModel().IniOffen);

    // Its settings reach no file, least of all the one held before.
    OutputIni("3", "S", "k");
    CloseIni("Aufrufer");
    // Still the 2 saved before, not 3. host.file() builds the path without the project service,
    // which is gone by now.
    EXPECT_EQ(testing::readFile(host.file("Parameter/Program.ini")), "[S]\r\nk=2\r\n");
}

}  // namespace
}  // namespace velkaro
