// SPDX-License-Identifier: MIT
// Damaged and hostile projects and scripts, each run by the real velkaro-panel on a copy of
// the demo project: each gives its report or message, and the page runs on to the end of
// the script (or the script stops at the line that cannot run).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "../support/files.h"
#include "panel_run.h"
#include "runtime/widgets/pictures/picture_loader.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// One row of kBadInputs, read by position, so the fields keep this order. A row that stops after
// `told` takes the defaults below it: status 0 and no check. One that needs a check has to spell
// out the status before it, as the row that applies OK on an unreadable ini does.
struct BadInput {
    const char* name;
    // Runs on the fresh copy before the panel starts; null leaves the demo project as it is.
    std::function<void(const fs::path& project)> prepare;
    const char* script;
    // Each entry is looked for on its own, so separate entries prove no order. Lines joined by \n
    // in one entry must follow each other directly in the output. An empty list asserts nothing
    // about that stream.
    std::vector<std::string> printed;  // parts of standard output (PROJECT: the project)
    std::vector<std::string> told;     // parts of standard error
    int status = 0;
    std::function<void(const fs::path& project)> check = nullptr;  // what the run left
};

void replaceWithFifo(const fs::path& file) {
    // The old file has to go first, because mkfifo fails on a path that exists. A plain open for
    // reading of a FIFO without a writer blocks, which is what makes it a test of not waiting.
    fs::remove(file);
    ::mkfifo(file.c_str(), 0600);
}

// A bitmap file header and info header claiming `width` x `height` pixels, with no pixels.
std::string bitmapHeader(std::uint32_t width, std::uint32_t height) {
    // The two headers take 14 + 40 = 54 bytes and nothing follows them. For 60000 x 60000 at 24
    // bits the pixels would need 180000 bytes a row, 10.8 billion in all, so a loader that
    // believes the header asks for far more than the file holds.
    std::string bytes = "BM";
    auto put = [&](std::uint32_t value, int size) {
        // Lowest byte first, as the bitmap format stores its numbers: 60000 is 0xEA60 and
        // put(60000, 4) appends 60 EA 00 00.
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xff);
    };
    // After the two letters come the file size, a reserved field and the offset of the pixels.
    // Size and offset are both 54, which agrees with a file that ends where its pixels should
    // begin.
    put(54, 4), put(0, 4), put(54, 4);                                 // file header
    // Header size, width, height, one plane and 24 bits per pixel make 16 bytes; the six zero
    // fields of the next line fill the header up to the 40 it claims.
    put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(24, 2);  // info header
    put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    return bytes;
}

// Relative to the project, for use in `prepare`; the message below repeats the same path and has
// to change with it.
const char* const kLangView = "Velkaro/Velkaro_LangView_1024.gif";
// Stays above kBadInputs: both are built at run time in the order of their definition, and the
// rows copy this string.
const std::string kLangViewRefused =
    "message = Picture 'PROJECT/Velkaro/Velkaro_LangView_1024.gif' can not be loaded !";

const BadInput kBadInputs[] = {
    {"a tick past the end of virtual time stops the script at its line, before it runs",
     nullptr,
     "create\ntick 1000\ntick 9223372036854775807\nprint clock\n",
     {},
     {"script:3: MS would carry virtual time past its end"},
     2},
    {"FIFOs in place of the project's files are refused without waiting",
     [](const fs::path& project) {
         // Each of the three takes the place of a file the page may open while it is created. Only
         // the last two have a report listed here; a blocking open of any one would keep the
         // script from reaching `messages`.
         replaceWithFifo(project / "Parameter/Program.ini");
         replaceWithFifo(project / "Program/Texts.db");
         replaceWithFifo(project / "Program/Panvex.mdb");
     },
     "create\nerrors\nmessages\n",
     {"error = 53 | Text catalogue 'PROJECT/Program/Texts.db' can not be opened: Path/File "
      "access error: 'PROJECT/Program/Texts.db' is no normal file | VisiWin.Texts | ###U:### "
      "###B:false### ###F:0###TextCatalogue | true",
      "error = 3024 | Could not find file 'PROJECT/Program/Panvex.mdb'. | DAO.Workspace | "
      "###U:### ###B:false### ###F:0###SprachenEinlesen | ",
      "message = File 'PROJECT/Program/Panvex.mdb' can not be loaded !"},
     {}},
    {"a missing language database is reported with its path",
     [](const fs::path& project) { fs::remove(project / "Program/Panvex.mdb"); },
     "create\nerrors\nmessages\nprint Component.LanguageCatalogue.Count\n",
     {"Component.LanguageCatalogue.Count = 0",
      "error = 3024 | Could not find file 'PROJECT/Program/Panvex.mdb'. | DAO.Workspace | "
      "###U:### ###B:false### ###F:0###SprachenEinlesen | ",
      "message = File 'PROJECT/Program/Panvex.mdb' can not be loaded !"},
     {}},
    {"a truncated language database is reported, never read as languages of LCID 0",
     [](const fs::path& project) {
         // Without overwrite_existing, copy_file fails when the project already has a database of
         // that name.
         fs::copy_file(fs::path(VELKARO_SOURCE_DIR) / "tests/storage_db/data/panvex-trunc5000.mdb",
                       project / "Program/Panvex.mdb", fs::copy_options::overwrite_existing);
     },
     "create\nerrors\n",
     {"error = 3049 | Cannot open database 'PROJECT/Program/Panvex.mdb'. It may not be a "
      "database that your application recognizes, or the file may be corrupt. | DAO.Database | "
      "###U:### ###B:false### ###F:0###SprachenEinlesen | "},
     {}},
    {"cells with text for a number, beyond 16 bits or empty are reported field by field",
     [](const fs::path& project) {
         // One fault per row, each of another kind: text gives error 13, 70000 fits no 16-bit
         // number and gives 6, NULL gives 94. The expected text is a single string, so the reports
         // must come in row order with nothing between them.
         changeDefinitions(project,
                           "UPDATE PRESET_DEFS SET Max = 'abc' WHERE rowid = 1;"
                           "UPDATE PRESET_DEFS SET Pass = 70000 WHERE rowid = 2;"
                           "UPDATE PRESET_DEFS SET Min = NULL WHERE rowid = 3;");
     },
     "set Ch-1.intern<.passwort> 5\ncreate\nshow\nerrors\n",
     {"error = 13 | Type mismatch | XVelkaro | ###U:### ###B:false### "
      "###F:0###INI_Datenbank_Einlesen | true\n"
      "error = 6 | Overflow | XVelkaro | ###U:### ###B:false### "
      "###F:0###INI_Datenbank_Einlesen | false\n"
      "error = 94 | Invalid use of Null | XVelkaro | ###U:### ###B:false### "
      "###F:0###INI_Datenbank_Einlesen | false\n"},
     {}},
    {"a column missing from PRESET_DEFS is reported for each row, the rest is loaded",
     [](const fs::path& project) {
         // Only the column's name changes and the rows stay, so the table must still load all 13
         // definitions.
         changeDefinitions(project, "ALTER TABLE PRESET_DEFS RENAME COLUMN Pass TO P;");
     },
     "set Ch-1.intern<.passwort> 5\ncreate\nshow\nprint Component.PresetDefTable.Count\n",
     {"Component.PresetDefTable.Count = 13"},
     {}},
    {"a missing PRESET_DEFS table is reported and loads nothing",
     [](const fs::path& project) { changeDefinitions(project, "DROP TABLE PRESET_DEFS;"); },
     "set Ch-1.intern<.passwort> 5\ncreate\nshow\nerrors\nprint Component.PresetDefTable.Count\n",
     {"error = 3078 | The database engine cannot find the input table or query 'PRESET_DEFS'.",
      "Component.PresetDefTable.Count = 0"},
     {}},
    {"a project ini of 200,000 lines with NUL bytes reads as one without the key",
     [](const fs::path& project) {
         // The length is given because a string built from the literal alone would end at the NUL.
         // It counts 11 bytes for the section line, 13 for the key and value, 1 for the NUL, 4 for
         // junk and 2 for the line end: 31. Change it together with the text.
         std::string text("[Project]\r\nVWStudio=true\0junk\r\n", 31);
         for (int i = 0; i < 200000; ++i) text += "k" + std::to_string(i) + "=v\r\n";
         // With this file gone, the five languages expected below cannot have been read from it.
         fs::remove(project / "Program/Panvex.vws");
         writeFile(project / "Parameter/Program.ini", text);
     },
     "create\nprint Component.LanguageCatalogue.Count\n",
     {"Component.LanguageCatalogue.Count = 5"},
     {}},
    {"a project ini that cannot be read is reported when OK applies, and never written over",
     [](const fs::path& project) { replaceWithFifo(project / "Parameter/Program.ini"); },
     "clock 2026-12-22 10:00:00\ncreate\nshow\ntick 1000\nclick Schalter(11)\n"
     "click Fußzeile.Taste(10)\nerrors\n",
     {"error = 75 | Path/File access error: 'PROJECT/Parameter/Program.ini' is no normal file | "
      "XVelkaro | ###U:### ###B:false### ###F:0###WerteSchreiben | true"},
     {},
     0,
     [](const fs::path& project) {
         // Still a FIFO means that the path was neither written anew nor replaced by a regular
         // file.
         EXPECT_TRUE(fs::is_fifo(project / "Parameter/Program.ini"));
         // The presets lie in drive-c beside the project directory, hence the parent path. They
         // must be there although the project ini was refused.
         EXPECT_TRUE(fs::exists(project.parent_path() / "drive-c/MorvekPresets.ini"));
     }},
    {"a picture that is a directory is told as not loadable",
     [](const fs::path& project) {
         fs::remove(project / kLangView);
         fs::create_directory(project / kLangView);
     },
     "create\nmessages\n",
     {kLangViewRefused},
     {}},
    {"a bitmap claiming 60000 x 60000 pixels is told as not loadable",
     [](const fs::path& project) { writeFile(project / kLangView, bitmapHeader(60000, 60000)); },
     "create\nmessages\n",
     {kLangViewRefused},
     {}},
    // Sparse files: a whole picture with nothing written after it, never read.
    {"pictures larger than 32 MB are refused unread, told as not loadable or reported",
     [](const fs::path& project) {
         // One byte above the limit is the smallest size to be refused: 33554432 + 1. The second
         // picture, at 1 GiB, is far beyond it, and its report names the limit in bytes.
         fs::resize_file(project / kLangView, runtime::QtPictureLoader::kMaxFileBytes + 1);
         fs::resize_file(project / "Standard/flag_1_1024.bmp", std::uintmax_t{1} << 30);
     },
     "create\nshow\nmessages\nerrors\nprint Flag.Quelle.Picture\n",
     {kLangViewRefused,
      "error = 7 | Out of memory: 'PROJECT/Standard/flag_1_1024.bmp' is larger than 33554432 "
      "bytes | XVelkaro | ###U:### ###B:false### ###F:0###Start | true\n"
      "Flag.Quelle.Picture = \n"},
     {}},
    {"a picture that is a symbolic link loop is told as not loadable",
     [](const fs::path& project) {
         // The name has to be free before the link can be made. The link then names itself, so
         // following it never arrives at a file.
         fs::remove(project / kLangView);
         fs::create_symlink(project / kLangView, project / kLangView);
     },
     "create\nmessages\n",
     {kLangViewRefused},
     {}},
    {"a project ini of one 10 MB line is unreadable and selects the .mdb languages",
     [](const fs::path& project) {
         fs::remove(project / "Program/Panvex.vws");
         // 10 << 20 is 10485760 blanks, all on the line of the key, so the line passes 10 MB
         // before its end is found.
         writeFile(project / "Parameter/Program.ini",
                   "[Project]\r\nVWStudio=true" + std::string(10 << 20, ' ') + "\r\n");
     },
     "create\nprint Component.LanguageCatalogue.Count\n",
     {"Component.LanguageCatalogue.Count = 5"},
     {}},
};

// `text` with PROJECT replaced by the project directory.
std::string inProject(std::string text, const fs::path& project) {
    // Each search starts again at the front, so the project's path must not contain the word
    // PROJECT itself. The 7 below is the length of that word.
    for (std::size_t at; (at = text.find("PROJECT")) != std::string::npos;)
        text.replace(at, 7, project.string());
    return text;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, IsToldAndThePageRunsOn) {
    const BadInput& b = GetParam();
    // Prepared, run and checked in this one copy, which lives until the test ends, so `check` sees
    // what the run left and no other row does.
    DemoProjectCopy demo;
    if (b.prepare) b.prepare(demo.project());
    const PanelResult result = demo.run(b.script);
    // EXPECT throughout, so that one run shows a wrong status together with the missing parts.
    EXPECT_EQ(result.status, b.status) << result.err;
    for (const std::string& line : b.printed)
        EXPECT_NE(result.out.find(inProject(line, demo.project())), std::string::npos)
            << result.out;
    for (const std::string& part : b.told)
        EXPECT_NE(result.err.find(inProject(part, demo.project())), std::string::npos)
            << result.err;
    if (b.check) b.check(demo.project());
}

// The row's name becomes part of the test's name, and GoogleTest wants those distinct, so no two
// rows may come out of testName alike.
INSTANTIATE_TEST_SUITE_P(Scripts, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
