// SPDX-License-Identifier: MIT
// The machine's file system: whole-file reads and atomic replacement.
#include "runtime/core/file_system.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "base/failure.h"
#include "ini_host.h"

namespace velkaro {
namespace {

using testing::readFile;
using testing::writeFile;

// Exercises whole-file reads and file replacement on real files in a temporary directory, where
// refusals arrive as Failure with a number and a description naming the path. Replacement is
// followed from both ends: tests look at the content, mode and names left behind, while
// RecordedCalls and FailingCalls stand between it and the system to watch or break its fsync and
// rename. Situations that would harm the test process itself, such as giving up root or dying
// inside a write, run in forked children that answer through exit status or a pipe. Comparing the
// full directory listing is how leftover temporary files are noticed.
class PosixFiles : public ::testing::Test {
  protected:
    // Sorted, because directory_iterator promises no order and the tests compare whole lists. Only
    // the top level is listed, so a leftover inside a subdirectory does not show here.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            result.push_back(entry.path().filename());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    // stat follows links, so a link's name gives the mode of its target. The mask drops the file
    // type bits and keeps the permission, set-id and sticky bits.
    static mode_t permissions(const std::string& path) {
        struct stat status {};
        ::stat(path.c_str(), &status);
        return status.st_mode & 07777;
    }

    std::string file(const std::string& name) const { return (directory.path() / name).string(); }

    // Must stay declared before `path`: members are initialised in declaration order, and the
    // initialiser of `path` calls file(), which reads this one.
    testing::TempDir directory;
    const std::string path = file("a.ini");
    runtime::PosixFileSystem files;
};

TEST_F(PosixFiles, ReadsWholeFilesAndTellsNormalFiles) {
    std::string bytes(200000, '\0');
    // 7 and 256 share no factor, so each run of 256 bytes holds every byte value once; index 37
    // gives 259, stored as 3. A read that stops at NUL, changes line ends or falls short would
    // differ.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    writeFile(path, bytes);
    std::filesystem::create_directory(file("sub"));

    EXPECT_EQ(files.readFile(path), bytes);
    EXPECT_TRUE(files.isRegularFile(path));
    EXPECT_FALSE(files.isRegularFile(file("sub")));
    EXPECT_FALSE(files.isRegularFile(file("missing")));
    // A missing file is an empty optional and no exception, and a missing parent directory counts
    // the same. Callers rely on this to tell "not there" from "there but refused".
    EXPECT_EQ(files.readFile(file("missing")), std::nullopt);
    EXPECT_EQ(files.readFile(file("missing/a.ini")), std::nullopt);
}

// Only a missing file is missing: whatever else stands at the name is refused, naming it,
// and nothing waits or reads without end.
TEST_F(PosixFiles, ReadRefusesWhatIsNoNormalFileOfBoundedSize) {
    std::filesystem::create_directory(file("sub"));
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    // The device delivers zeros without end, so a reader that only looks for the end of the file
    // would never return.
    std::filesystem::create_symlink("/dev/zero", file("zero"));
    std::filesystem::create_symlink(file("loop"), file("loop"));
    // 5000 bytes against the bound of 4096 given to `bounded` below; the other cases are refused
    // for what they are, not for their size.
    writeFile(file("large"), std::string(5000, 'x'));
    struct Case {
        const char* name;
        std::string path;
        int number;
    };
    const Case cases[] = {
        {"a directory", file("sub"), 75},
        {"a FIFO", file("fifo"), 75},
        {"a link to a device", file("zero"), 75},
        {"a symbolic link loop", file("loop"), 75},
        {"larger than the bound", file("large"), 7},
    };
    runtime::PosixFileSystem bounded(4096);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            bounded.readFile(c.path);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, c.number);
            // The description must hold the quoted name the caller passed, so for a link that is
            // the link's own path and not just its target.
            EXPECT_NE(failure.description.find("'" + c.path + "'"), std::string::npos)
                << failure.description;
        }
    }
}

TEST_F(PosixFiles, AFileThatMayNotBeReadIsRefused) {
    writeFile(path, "[Project]\r\n");
    ::chmod(path.c_str(), 0);
    // Root reads every file: the reader runs as nobody in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path: returning would run the fixture's destructors
    // and the rest of the test run a second time.
    if (child == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // Without root nothing needs changing, because mode 0 already shuts out the owner. Exit
        // code 3 means the switch itself failed.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        try {
            runtime::PosixFileSystem().readFile(path);
        } catch (const Failure& failure) {
            ::_exit(failure.number == 70 && failure.description.find(path) != std::string::npos
                        ? 0
                        : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code, so this has to hold before WEXITSTATUS means
    // anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another failure, 2: read as missing or whole";
}

// The process id of a process that has ended.
pid_t endedProcess() {
    // The wait matters as much as the exit: until it is reaped, an ended child remains a zombie
    // whose id still exists for kill().
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// What a replacement makes durable, as the calls it makes name their files: the new bytes
// before they take the file's name, and the name before the replacement returns.
class RecordedCalls : public runtime::DurableCalls {
  public:
    // Only a descriptor arrives here, so the name comes from the link that Linux keeps for it
    // under /proc/self/fd. The entry is made before the real call, which still runs, so the
    // replacement truly happens.
    int fsync(int fd) override {
        calls.push_back("fsync " +
                        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd))
                            .filename()
                            .string());
        return DurableCalls::fsync(fd);
    }
    int rename(const char* from, const char* to) override {
        calls.push_back("rename " + std::filesystem::path(from).filename().string() + " " +
                        std::filesystem::path(to).filename().string());
        return DurableCalls::rename(from, to);
    }
    std::vector<std::string> calls;
};

TEST_F(PosixFiles, ReplaceSyncsTheNewFileThenRenamesItThenSyncsTheDirectory) {
    RecordedCalls recorded;
    // The calls are held by reference, as the entries found in `recorded` afterwards show, so
    // `recorded` is declared first and outlives this object.
    runtime::PosixFileSystem recordedFiles(runtime::PosixFileSystem::kMaxReadBytes, recorded);
    recordedFiles.replaceFile(file("P.ini"), "[S]\r\n");
    // Stops the test here if calls are missing, because the next line indexes the second entry.
    ASSERT_EQ(recorded.calls.size(), 3u);
    // The temporary name is not known beforehand, so it is cut out of the rename entry: "rename "
    // takes 7 characters and the name ends at the next blank. With "rename P.ini.tmp-12-1 P.ini"
    // the blank is at 21, so 14 characters are taken.
    const std::string temporary = recorded.calls[1].substr(7, recorded.calls[1].find(' ', 7) - 7);
    EXPECT_EQ(recorded.calls,
              (std::vector<std::string>{"fsync " + temporary, "rename " + temporary + " P.ini",
                                        "fsync " + directory.path().filename().string()}));
    EXPECT_NE(temporary, "P.ini");
    EXPECT_EQ(readFile(file("P.ini")), "[S]\r\n");
}

// Calls that fail as the system's may, each at its turn.
class FailingCalls : public runtime::DurableCalls {
  public:
    // The `failing`-th call (1 the file's fsync, 2 the rename, 3 the directory's fsync)
    // fails with `error`.
    FailingCalls(int failing, int error) : failing_(failing), error_(error) {}
    // A failing call returns -1 without touching the disk, so a failed rename leaves both names as
    // they were.
    int fsync(int fd) override { return fails() ? -1 : DurableCalls::fsync(fd); }
    int rename(const char* from, const char* to) override {
        return fails() ? -1 : DurableCalls::rename(from, to);
    }

  private:
    // One counter runs over fsync and rename together, so `failing_` is a place in the whole
    // sequence. With 2, the first fsync makes it 1 and goes through, the rename makes it 2 and
    // fails, and later calls go through again. errno is set last, right before the caller sees -1.
    bool fails() {
        if (++made_ != failing_) return false;
        errno = error_;
        return true;
    }
    int failing_, error_, made_ = 0;
};

// A replacement whose bytes may not be on the disk is no replacement: the old file stays
// until the new one is synced and renamed, no temporary file is left, and a directory
// that cannot be synced fails it too, unless its file system has nothing to sync (EINVAL).
TEST_F(PosixFiles, AReplacementWhoseSyncOrRenameFailsFailsAndLeavesNoTemporaryFile) {
    // Calls 1 and 2 fail before the new file has the name, so "old" is left. Call 3 comes after
    // the rename: "new" is already in place even where the replacement is reported as failed.
    const struct {
        const char* name;
        int call, error;
        int number;  // of the failure, 0 for none
        std::string left;
    } cases[] = {
        {"the new file's sync", 1, EIO, 57, "old"},
        {"the rename", 2, EACCES, 70, "old"},
        {"the directory's sync", 3, EIO, 57, "new"},
        {"a directory with nothing to sync", 3, EINVAL, 0, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the cases that get past the rename leave "new" behind.
        writeFile(path, "old");
        FailingCalls calls(c.call, c.error);
        runtime::PosixFileSystem failing(runtime::PosixFileSystem::kMaxReadBytes, calls);
        // Stays 0 when nothing is thrown, which is what the EINVAL case expects.
        int number = 0;
        try {
            failing.replaceFile(path, "new");
        } catch (const Failure& failure) {
            number = failure.number;
        }
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(readFile(path), c.left);
        EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
    }
}

TEST_F(PosixFiles, ReplaceRemovesTheTemporaryFilesOfDeadWriters) {
    writeFile(path, "old");
    const std::string dead = std::to_string(endedProcess());
    // The parent of the test process serves as a writer that is still running.
    const std::string alive = std::to_string(::getppid());
    // A leftover is removed only if all parts fit: this file's name, ".tmp-", the id of an ended
    // process, "-" and a numeric counter. Each name here breaks one of these.
    const std::vector<std::string> kept = {
        "a.ini.tmp-" + alive + "-1",  // a writer that still runs
        "b.ini.tmp-" + dead + "-1",   // another file's
        "a.ini.tmp-x-1",              // no writer's name
        "a.ini.tmp-" + dead,
        "a.ini.tmp-" + dead + "-x",  // no counter
    };
    // The one leftover that fits in every part, and so the only one that may disappear.
    writeFile(file("a.ini.tmp-" + dead + "-7"), "half");
    for (const std::string& name : kept) writeFile(file(name), "other");

    files.replaceFile(path, "new");
    EXPECT_EQ(readFile(path), "new");
    std::vector<std::string> expected = kept;
    expected.push_back("a.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

// A writer that this one may not signal, another user's, may still run: its temporary file
// stays. The replacement runs as nobody in a child, beside a file of process 1's.
TEST_F(PosixFiles, ATemporaryFileOfAWriterThatMayNotBeSignalledStays) {
    if (::geteuid() != 0) GTEST_SKIP() << "a run of another user is started by root only";
    constexpr uid_t kNobody = 65534;
    // The child needs write access to the directory to create and rename files. Owning it would
    // also let the child delete the file of process 1, so that file's survival is not owed to its
    // permissions.
    ASSERT_EQ(::chown(directory.path().c_str(), kNobody, kNobody), 0);
    // Signalling process 1 as nobody fails with a permission error, not with "no such process",
    // and only the latter shows that a writer has ended.
    writeFile(file("a.ini.tmp-1-1"), "other");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        try {
            runtime::PosixFileSystem().replaceFile(path, "new");
        } catch (const Failure&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.ini", "a.ini.tmp-1-1"}));
}

// Neither root's rights nor rename would stop this: rename asks for write access to the directory,
// not to the file it displaces. The refusal has to come from a look at the file's mode.
TEST_F(PosixFiles, AReadOnlyFileIsNotReplacedEvenByRoot) {
    writeFile(path, "old");
    ::chmod(path.c_str(), 0444);
    try {
        files.replaceFile(path, "new");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 70);
        EXPECT_EQ(failure.description, "Permission denied: '" + path + "' is read-only");
    }
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
}

TEST_F(PosixFiles, ReplaceKeepsPermissionsOfTheOldFile) {
    writeFile(path, "old");
    ::chmod(path.c_str(), 0640);
    files.replaceFile(path, "new\r\n");
    EXPECT_EQ(readFile(path), "new\r\n");
    // The replacement is a new file, so the mode has to be carried over from the old one.
    EXPECT_EQ(permissions(path), 0640u);

    // With no old file the umask decides: 0666 without 027 is 0640. The umask belongs to the whole
    // process, so it is put back at once.
    const mode_t saved = ::umask(027);
    files.replaceFile(file("b.ini"), "b");
    ::umask(saved);
    EXPECT_EQ(permissions(file("b.ini")), 0640u);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.ini", "b.ini"}));
}

TEST_F(PosixFiles, ReplaceThroughSymbolicLinksWritesTheFileTheyNameAndKeepsThem) {
    namespace fs = std::filesystem;
    fs::create_directory(file("shared"));
    writeFile(file("shared/real.ini"), "old");
    ::chmod(file("shared/real.ini").c_str(), 0640);
    fs::create_symlink("shared/real.ini", path);  // relative to the link's directory
    fs::create_symlink(path, file("b.ini"));      // a link to the link
    // This link's target does not exist yet; the replacement has to create it in "shared" and not
    // put a file in the link's place.
    fs::create_symlink("shared/new.ini", file("c.ini"));

    files.replaceFile(path, "new");
    files.replaceFile(file("b.ini"), "newer");
    files.replaceFile(file("c.ini"), "created");

    // a.ini and b.ini both end at real.ini, so the second replacement overwrites the first one's
    // "new".
    EXPECT_EQ(readFile(file("shared/real.ini")), "newer");
    EXPECT_EQ(permissions(file("shared/real.ini")), 0640u);
    EXPECT_EQ(readFile(file("shared/new.ini")), "created");
    for (const char* link : {"a.ini", "b.ini", "c.ini"})
        EXPECT_TRUE(fs::is_symlink(file(link))) << link;
    EXPECT_EQ(names(), (std::vector<std::string>{"a.ini", "b.ini", "c.ini", "shared"}));
    // The listing of the outer directory does not look into "shared", where a temporary file
    // beside the real target would stay unnoticed.
    std::vector<std::string> shared;
    for (const auto& entry : fs::directory_iterator(file("shared")))
        shared.push_back(entry.path().filename());
    std::sort(shared.begin(), shared.end());
    EXPECT_EQ(shared, (std::vector<std::string>{"new.ini", "real.ini"}));

    // A loop of links names no file.
    fs::create_symlink("d.ini", file("d.ini"));
    try {
        files.replaceFile(file("d.ini"), "bytes");
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 75);
        EXPECT_NE(failure.description.find(file("d.ini")), std::string::npos)
            << failure.description;
    }
    EXPECT_TRUE(fs::is_symlink(file("d.ini")));
}

TEST_F(PosixFiles, FailedReplaceNamesTheFileAndLeavesNoTrace) {
    std::filesystem::create_directory(file("sub"));
    struct Case {
        const char* name;
        std::string path;
        int number;
    };
    const Case cases[] = {
        {"directory missing", file("missing/a.ini"), 76},
        {"a directory in the way", file("sub"), 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            files.replaceFile(c.path, "bytes");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, c.number);
            EXPECT_NE(failure.description.find("'" + c.path + "'"), std::string::npos)
                << failure.description;
        }
        // Neither the missing directory nor a temporary file may have been created by the failed
        // attempt.
        EXPECT_EQ(names(), std::vector<std::string>{"sub"});
    }
}

// Writes beyond `bytes` fail as on a full disk, for the life of the object.
class FileSizeLimit {
  public:
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes up before the old signal handling returns, so no write can meet the limit
    // while the signal would be fatal.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, savedSignal_);
    }

  private:
    rlimit saved_{};
    sighandler_t savedSignal_;
};

TEST_F(PosixFiles, FailedWriteKeepsTheOldFile) {
    const std::string old = "[Project]\r\nSprache=1\r\n";
    writeFile(path, old);
    try {
        // Lives inside the try block, so unwinding lifts the limit before the handler runs and
        // before the test reports anything.
        FileSizeLimit limit(4096);
        files.replaceFile(path, std::string(100000, 'n'));
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 61);
        EXPECT_NE(failure.description.find(path), std::string::npos) << failure.description;
    }
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
}

// A signal handler receives nothing but the signal number, so the pipe's write end reaches it
// through this global. Only the child sets it.
int blockedNotice = -1;

// Runs in the child when its write reaches the file size limit: tells the parent and waits,
// inside the write, to be killed.
void blockInsideWrite(int) {
    const char notice = 1;
    if (::write(blockedNotice, &notice, 1) < 0) ::_exit(3);
    // pause returns after any handled signal, hence the loop; write, pause and _exit may all be
    // called from a signal handler.
    for (;;) ::pause();
}

TEST_F(PosixFiles, CrashInsideReplaceLeavesTheOldFile) {
    const std::string old = "[Project]\r\nSprache=1\r\n";
    writeFile(path, old);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        blockedNotice = ready[1];
        struct sigaction action {};
        action.sa_handler = blockInsideWrite;
        ::sigaction(SIGXFSZ, &action, nullptr);
        // The write asks for 1 << 20 = 1048576 bytes. The first 65536 fit, and going on from there
        // raises SIGXFSZ, which stops the child with a partial file.
        const rlimit limit{65536, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            runtime::PosixFileSystem().replaceFile(path, std::string(1 << 20, 'n'));
        } catch (...) {
        }
        ::_exit(2);
    }
    ::close(ready[1]);
    // The parent has closed its own write end, so a child that ends early hangs up the pipe and
    // wakes poll at once, also with 1. The check for SIGKILL below tells that case from a blocked
    // child.
    pollfd notice{ready[0], POLLIN, 0};
    const bool blocked = ::poll(&notice, 1, 20000) == 1;
    ::close(ready[0]);

    // The child stands inside the write, its partial temporary file beside the old one.
    std::vector<std::string> during = names();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the child is killed and reaped, so that a failure here leaves no paused
    // process behind.
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0], "a.ini");
    // "a.ini" sorts before any longer name that starts with it, so the second entry is the
    // temporary file, cut off exactly at the limit.
    EXPECT_EQ(std::filesystem::file_size(file(during[1])), 65536u);

    EXPECT_EQ(readFile(path), old);
}

}  // namespace
}  // namespace velkaro
