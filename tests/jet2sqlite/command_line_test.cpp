// The jet2sqlite program: it refuses what is no Jet database, never leaves a partial or
// temporary file behind, and replaces an existing output only when told to.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "helpers.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNwindPageSize = 2048;  // Jet 3

ProgramRun jet2sqlite(const std::vector<std::string>& arguments) {
    return runProgram(JET2SQLITE_PROGRAM, arguments);
}

fs::perms newFilePermissions() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<fs::perms>(0666 & ~mask);
}

void writeSqliteFile(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE T (x INTEGER); INSERT INTO T VALUES (1)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

void writeNwindCutAt(const fs::path& file, std::size_t length) {
    writeFile(file, readFile(fs::path(JET_TEST_DATA) / "nwind.mdb").substr(0, length));
}

TEST(CommandLine, RefusesWhatIsNoWholeJetDatabaseAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        void (*write)(const fs::path&);
    };
    const Case cases[] = {
        {"a text file", [](const fs::path& f) { writeFile(f, "[Project]\r\nVWStudio=true\r\n"); }},
        {"an SQLite database", writeSqliteFile},
        {"an empty file", [](const fs::path& f) { writeFile(f, ""); }},
        {"a Jet file cut off within a page",
         [](const fs::path& f) { writeNwindCutAt(f, 700 * kNwindPageSize + 100); }},
        // The catalogue and the first tables still read; a later table does not, after the
        // earlier ones were written.
        {"a Jet file cut off at a page boundary",
         [](const fs::path& f) { writeNwindCutAt(f, 732 * kNwindPageSize); }},
        // Found by fuzzing: mdbtools allocates without end on it (21 GB before the system
        // killed it); its reader is stopped at 1 GB.
        {"a damaged Jet file that exhausts its reader",
         [](const fs::path& f) {
             fs::copy_file(fs::path(JET_TEST_DATA) / "damaged-unbounded-memory.mdb", f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path input = dir.path() / "input.mdb";
        c.write(input);
        fs::create_directory(dir.path() / "out");
        const ProgramRun run =
            jet2sqlite({input.string(), (dir.path() / "out" / "x.sqlite").string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("jet2sqlite: " + input.string() + ": "), std::string::npos)
            << run.err;
        EXPECT_EQ(entriesOf(dir.path() / "out"), std::vector<std::string>{});
    }
}

TEST(CommandLine, KeepsAnExistingOutputUnlessForced) {
    TempDir dir;
    const fs::path input = copyTestDatabase("nwind.mdb", dir.path());
    const fs::path output = dir.path() / "Panvex.mdb";
    writeFile(output, "keep me");

    const ProgramRun refused = jet2sqlite({input.string(), output.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "jet2sqlite: " + output.string() + ": exists already\n");
    EXPECT_EQ(readFile(output), "keep me");

    const ProgramRun forced = jet2sqlite({"--force", input.string(), output.string()});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, "converted 9 table(s), 4032 row(s) into " + output.string() + "\n");
    EXPECT_EQ(queryRows(output, "SELECT count(*) FROM Orders")[0][0].integer, 830);
    EXPECT_EQ(fs::status(output).permissions(), newFilePermissions());
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"Panvex.mdb", "nwind.mdb"}));
}

TEST(CommandLine, WritesUtf8WhateverCharacterSetTheEnvironmentAsksMdbtoolsFor) {
    TempDir dir;
    const fs::path input = copyTestDatabase("nwind.mdb", dir.path());
    const fs::path output = dir.path() / "nwind.sqlite";
    setenv("MDBICONV", "ISO-8859-1", 1);
    const ProgramRun run = jet2sqlite({input.string(), output.string()});
    unsetenv("MDBICONV");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(queryRows(output, "SELECT count(*) FROM \"Umsätze\"")[0][0].integer, 830);
}

TEST(CommandLine, AWrongCommandLineShowsTheUsage) {
    const std::vector<std::vector<std::string>> commandLines = {
        {}, {"only.mdb"}, {"a.mdb", "b.sqlite", "c"}, {"--overwrite", "a.mdb", "b.sqlite"}};
    for (const auto& arguments : commandLines) {
        const ProgramRun run = jet2sqlite(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: jet2sqlite [--force] INPUT.mdb OUTPUT.sqlite"),
                  std::string::npos);
    }
}

TEST(CommandLine, HelpAndVersionPrintAndSucceed) {
    const ProgramRun help = jet2sqlite({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("usage: jet2sqlite [--force] INPUT.mdb OUTPUT.sqlite"), 0u);
    const ProgramRun version = jet2sqlite({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "jet2sqlite " VELKARO_VERSION "\n");
}

}  // namespace
}  // namespace velkaro::testing
