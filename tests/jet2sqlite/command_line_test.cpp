// SPDX-License-Identifier: MIT
// The jet2sqlite program: it refuses what is no Jet database, never leaves a partial or
// temporary file behind, and replaces an existing output only when told to, and only a
// regular file that is not its input.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "helpers.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

// Runs the built converter as a separate process against files made in temporary directories, and
// judges it by exit status, exact messages and what is left on disk. The table-driven tests pair a
// function that builds a bad input or output with the text the refusal must carry, and each case
// gets its own directory. Listing a directory afterwards shows leftovers under whatever name. One
// test bypasses the common runner and forks the converter itself, because it must find the
// converter's child and kill the converter midway.
constexpr const char* kShop = "shop-jet3.mdb";
// The cut-off cases depend on this size: half of it leaves a length that is no multiple of the
// page, the whole of it leaves a multiple.
constexpr std::size_t kShopPageSize = 2048;  // Jet 3

ProgramRun jet2sqlite(const std::vector<std::string>& arguments) {
    return runProgram(JET2SQLITE_PROGRAM, arguments);
}

fs::perms newFilePermissions() {
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<fs::perms>(0666 & ~mask);
}

// SQLite writes no header until something is stored, so without the table the file would be empty
// and repeat the empty-file case.
void writeSqliteFile(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE T (x INTEGER); INSERT INTO T VALUES (1)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

// The shop database without its last `missing` bytes.
void writeShopCutBy(const fs::path& file, std::size_t missing) {
    // `missing` must not exceed the file's size: the unsigned subtraction would wrap and substr
    // would then give the whole file.
    const std::string whole = readFile(fs::path(JET_TEST_DATA) / kShop);
    writeFile(file, whole.substr(0, whole.size() - missing));
}

TEST(CommandLine, RefusesWhatIsNoWholeJetDatabaseAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        // A plain function pointer, so the table takes free functions and lambdas without captures
        // alike.
        void (*write)(const fs::path&);
        // It is compared together with the line end, so it has to be the complete rest of the
        // message line.
        const char* reason;  // what the refusal says after the file's name
    };
    const Case cases[] = {
        {"a text file", [](const fs::path& f) { writeFile(f, "[Project]\r\nVWStudio=true\r\n"); },
         "not a Microsoft Jet database"},
        {"an SQLite database", writeSqliteFile, "not a Microsoft Jet database"},
        {"an empty file", [](const fs::path& f) { writeFile(f, ""); },
         "not a Microsoft Jet database"},
        {"a Jet file cut off within a page",
         [](const fs::path& f) { writeShopCutBy(f, kShopPageSize / 2); },
         "damaged Jet database (its length is no whole number of pages)"},
        // The catalogue and the first tables still read; the last page, one of the last
        // table's data pages, is missing, after the earlier tables were written.
        {"a Jet file cut off at a page boundary",
         [](const fs::path& f) { writeShopCutBy(f, kShopPageSize); },
         "table \"Umsätze\": only 99 of its 120 rows can be read; the file is damaged"},
        // The damage a fuzzer found: a chunk of the table's properties that claims to be zero
        // bytes long, on which mdbtools allocates without end; its reader is stopped at 1 GB.
        {"a damaged Jet file that exhausts its reader",
         [](const fs::path& f) {
             fs::copy_file(fs::path(JET_TEST_DATA) / "damaged-unbounded-memory.mdb", f);
         },
         "damaged Jet database (its reader needed more than 1024 MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path input = dir.path() / "input.mdb";
        c.write(input);
        // The output gets a directory of its own, so that the listing below holds nothing but what
        // the program left there.
        fs::create_directory(dir.path() / "out");
        const ProgramRun run =
            jet2sqlite({input.string(), (dir.path() / "out" / "x.sqlite").string()});
        // 1 stands for a refused or failed conversion; a wrong command line gives 2, and
        // runProgram gives -1 for a process ended by a signal.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("jet2sqlite: " + input.string() + ": " + c.reason + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(entriesOf(dir.path() / "out"), std::vector<std::string>{});
    }
}

TEST(CommandLine, KeepsAnExistingOutputUnlessForced) {
    TempDir dir;
    const fs::path input = copyTestDatabase(kShop, dir.path());
    const fs::path output = dir.path() / "Panvex.mdb";
    // The content is no database, so the checks can tell an untouched file from a converted one.
    writeFile(output, "keep me");

    const ProgramRun refused = jet2sqlite({input.string(), output.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "jet2sqlite: " + output.string() + ": exists already\n");
    EXPECT_EQ(readFile(output), "keep me");

    // The same output serves both runs: the first must have left it in place for this one to
    // replace anything.
    const ProgramRun forced = jet2sqlite({"--force", input.string(), output.string()});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, "converted 6 table(s), 593 row(s) into " + output.string() + "\n");
    EXPECT_EQ(queryRows(output, "SELECT count(*) FROM Orders")[0][0].integer, 120);
    // The replacement must have the mode of any newly created file, not a narrower one such as
    // temporary files often get.
    EXPECT_EQ(fs::status(output).permissions(), newFilePermissions());
    // The names come sorted by byte value, so the capital P stands before the small s.
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"Panvex.mdb", kShop}));
}

TEST(CommandLine, ForceReplacesNoDeviceFifoDirectoryLinkNorTheInputItself) {
    struct Case {
        const char* name;
        // Makes the output beside the input; gives what the refusal says it is.
        std::string (*make)(const fs::path& input, const fs::path& output);
    };
    const Case cases[] = {
        {"a FIFO",
         [](const fs::path&, const fs::path& output) {
             ::mkfifo(output.c_str(), 0600);
             // The lambda must return exactly std::string to convert to the pointer type of
             // `make`; a bare literal would make it return const char*.
             return std::string("is a FIFO, no regular file; not replaced");
         }},
        {"a directory",
         [](const fs::path&, const fs::path& output) {
             fs::create_directory(output);
             return std::string("is a directory, no regular file; not replaced");
         }},
        {"a symbolic link to a file",
         [](const fs::path& input, const fs::path& output) {
             writeFile(input.parent_path() / "target", "keep me");
             // The relative target is resolved from the link's own directory, where the file was
             // just written.
             fs::create_symlink("target", output);
             return std::string("is a symbolic link, no regular file; not replaced");
         }},
        {"a hard link of the input",
         [](const fs::path& input, const fs::path& output) {
             // A hard link is a regular file with another name, so neither the file type nor a
             // comparison of paths would reveal it as the input.
             fs::create_hard_link(input, output);
             return "is the input " + input.string() + " itself; not replaced";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path input = copyTestDatabase(kShop, dir.path());
        const fs::path output = dir.path() / "out";
        const std::string refusal = c.make(input, output);
        // Taken after `make`, so that it includes the obstacle itself and the link's target.
        const std::vector<std::string> before = entriesOf(dir.path());
        // symlink_status looks at the link itself; status would follow it and report a regular
        // file.
        const fs::file_type kind = fs::symlink_status(output).type();
        const ProgramRun run = jet2sqlite({"--force", input.string(), output.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "jet2sqlite: " + output.string() + ": " + refusal + "\n");
        EXPECT_EQ(entriesOf(dir.path()), before);
        EXPECT_EQ(fs::symlink_status(output).type(), kind);
        EXPECT_EQ(fs::file_size(input), fs::file_size(fs::path(JET_TEST_DATA) / kShop));
    }
    // The same name as input and output.
    TempDir dir;
    const fs::path input = copyTestDatabase(kShop, dir.path());
    // Here the whole content is kept for comparison, as the input is also the file that would be
    // overwritten.
    const std::string original = readFile(input);
    const ProgramRun run = jet2sqlite({"--force", input.string(), input.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "jet2sqlite: " + input.string() + ": is the input " + input.string() +
                           " itself; not replaced\n");
    EXPECT_EQ(readFile(input), original);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{kShop});
}

// The children of process `pid`, from /proc.
std::vector<pid_t> childrenOf(pid_t pid) {
    // The kernel lists the children started by the process's main thread, separated by spaces. If
    // the process is gone, the file does not open and the result is empty.
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                       "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;) children.push_back(child);
    return children;
}

// Waits for `pid`, a child of this process, to end, for at most `seconds`; kills it then.
bool endsWithin(pid_t pid, int seconds) {
    // Ten polls a second, 100 ms apart: 10 seconds make 100 polls.
    for (int i = 0; i < seconds * 10; ++i) {
        // With WNOHANG, waitpid gives 0 while the process runs and its id once it has ended, which
        // also reaps it. For a process that is no child it gives -1, which counts as not ended.
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

// SIGKILL cannot be caught, so no cleanup code of the converter runs; the reader has to notice the
// death by itself.
TEST(CommandLine, ItsReaderEndsWithItAndRemovesTheTemporaryFile) {
    TempDir dir;
    // The reader waits at this FIFO for a writer that never comes.
    const fs::path input = dir.path() / "input.mdb";
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    const std::string output = (out / "x.sqlite").string();

    // The reader, orphaned, becomes this process's child, to be waited for here.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The subreaper setting comes before this, so that the reader is handed to this process
    // whenever the converter dies.
    const pid_t converter = ::fork();
    // If the exec fails, _exit leaves at once, so the child does not go on running the tests as a
    // second copy.
    if (converter == 0) {
        ::execl(JET2SQLITE_PROGRAM, "jet2sqlite", input.c_str(), output.c_str(), nullptr);
        ::_exit(127);
    }
    std::vector<pid_t> reader;
    // Polls for up to 100 times 50 ms, that is 5 seconds, until the converter has started its
    // reader.
    for (int i = 0; i < 100 && reader.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reader = childrenOf(converter);
    }
    ::kill(converter, SIGKILL);
    ::waitpid(converter, nullptr, 0);
    // Checked only after the converter is killed and reaped, so a failure here does not leave it
    // running.
    ASSERT_EQ(reader.size(), 1u);
    EXPECT_TRUE(endsWithin(reader[0], 10));
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    // Looked at only after the reader has ended, since a removal still under way would make the
    // result depend on timing.
    EXPECT_EQ(entriesOf(out), std::vector<std::string>{});
}

TEST(CommandLine, WritesUtf8WhateverCharacterSetTheEnvironmentAsksMdbtoolsFor) {
    TempDir dir;
    const fs::path input = copyTestDatabase(kShop, dir.path());
    const fs::path output = dir.path() / "shop.sqlite";
    // Set in this process; runProgram hands its environment on to the converter.
    setenv("MDBICONV", "ISO-8859-1", 1);
    const ProgramRun run = jet2sqlite({input.string(), output.string()});
    // Comes before the ASSERT, which may leave the test, so that later tests do not inherit the
    // variable.
    unsetenv("MDBICONV");
    ASSERT_EQ(run.status, 0) << run.err;
    // The table name tests the encoding too: in ISO-8859-1 the ä would be the single byte E4
    // instead of C3 A4, the table would not be found and queryRows would throw.
    EXPECT_EQ(queryRows(output, "SELECT count(*) FROM \"Umsätze\"")[0][0].integer, 120);
}

TEST(CommandLine, AWrongCommandLineShowsTheUsage) {
    // In turn: no argument, no output, one argument too many, and an unknown option in front of a
    // valid pair.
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
    // Help asked for goes to standard output and starts it; after a wrong command line the same
    // usage text goes to standard error.
    EXPECT_EQ(help.out.find("usage: jet2sqlite [--force] INPUT.mdb OUTPUT.sqlite"), 0u);
    const ProgramRun version = jet2sqlite({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version macro has to be a string literal, as it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(version.out, "jet2sqlite " VELKARO_VERSION "\n");
}

}  // namespace
}  // namespace velkaro::testing
