// SPDX-License-Identifier: MIT
// The error-report log on its own: its line, its cap on the file and on memory, a state
// file that is no normal file, and the journal's priority on standard error.

#include "runtime/core/error_report_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "base/failure.h"
#include "helpers.h"
#include "runtime/core/local_time.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::readFile;
using velkaro::testing::TempDir;
namespace fs = std::filesystem;

struct FixedClock : host::SystemClock {
    host::DateTime now() override { return {2026, 12, 22, 10, 0, 0}; }
    void set(const host::DateTime&) override {}
};

// The machine's real time in these tests, and how the log writes it.
constexpr std::int64_t kRealTime = 1798273800;
const std::string kRealStamp = formatMoment(localMoment(kRealTime));

class ErrorReportLogTest : public ::testing::Test {
  protected:
    std::string path() const { return (state.path() / "error-reports.log").string(); }
    ErrorReportLog log(std::uintmax_t maxFileBytes = ErrorReportLog::kMaxFileBytes,
                       LogEcho echo = LogEcho::None) {
        return ErrorReportLog(
            path(), clock, echo, [] { return kRealTime; }, maxFileBytes);
    }
    static ErrorRecord report(int number) {
        return {static_cast<double>(number), "Overflow", "XVelkaro",
                "###U:### ###B:false### ###F:0###WerteLesen", false};
    }

    TempDir state;
    FixedClock clock;
};

TEST_F(ErrorReportLogTest, StampsEachLineWithTheRealTimeAndTheRunsClock) {
    ErrorReportLog reports = log();
    reports.record(report(6));
    EXPECT_EQ(readFile(path()), kRealStamp +
                                    " | 2026-12-22 10:00:00 | 6 | Overflow | XVelkaro | "
                                    "###U:### ###B:false### ###F:0###WerteLesen | false\n");
}

// The file stays below its cap with one older file beside it; memory keeps the most
// recent reports only, while the file has every one of them until it is rotated.
TEST_F(ErrorReportLogTest, KeepsTheFileAndMemoryBounded) {
    const std::size_t line = 124;  // one report's line
    ErrorReportLog reports = log(100 * line);
    const int count = 5 * static_cast<int>(ErrorReportLog::kKeptReports);
    for (int number = 1; number <= count; ++number) reports.record(report(number));

    EXPECT_LE(fs::file_size(path()), 100 * line);
    EXPECT_LE(fs::file_size(path() + ".1"), 100 * line);
    EXPECT_NE(readFile(path()).find(" | " + std::to_string(count) + " | "), std::string::npos);
    EXPECT_EQ(readFile(path() + ".1").find(" | " + std::to_string(count) + " | "),
              std::string::npos);

    EXPECT_LE(reports.all().size(), 2 * ErrorReportLog::kKeptReports);
    EXPECT_GE(reports.all().size(), ErrorReportLog::kKeptReports);
    EXPECT_EQ(reports.all().back().number, count);
    const std::vector<ErrorRecord> recent = reports.take();
    EXPECT_EQ(recent.size(), reports.all().size());
    reports.record(report(count + 1));
    ASSERT_EQ(reports.take().size(), 1u);
}

// The lines of reports `numbers` (each of one digit, so that every line is as long).
std::string linesOf(std::initializer_list<int> numbers) {
    std::string lines;
    for (int number : numbers) {
        lines += kRealStamp + " | 2026-12-22 10:00:00 | " + std::to_string(number) +
                 " | Overflow | XVelkaro | ###U:### ###B:false### ###F:0###WerteLesen | false\n";
    }
    return lines;
}

// A file may reach its cap exactly and never pass it; a line longer than the cap is
// written alone into a new file.
TEST_F(ErrorReportLogTest, RotatesTheFileAtItsCapExactly) {
    const std::size_t line = linesOf({1}).size();
    const struct {
        const char* name;
        std::uintmax_t cap;
        std::string file, older;
    } cases[] = {
        {"three lines", 3 * line, linesOf({4}), linesOf({1, 2, 3})},
        {"a byte short of three lines", 3 * line - 1, linesOf({3, 4}), linesOf({1, 2})},
        {"a byte short of one line", line - 1, linesOf({4}), linesOf({3})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path() + ".1");
        fs::remove(path());
        ErrorReportLog reports = log(c.cap);
        for (int number = 1; number <= 4; ++number) reports.record(report(number));
        EXPECT_EQ(readFile(path()), c.file);
        EXPECT_EQ(readFile(path() + ".1"), c.older);
    }
}

// An empty log has nothing to rotate: a line longer than the cap goes into it, and the
// older file keeps the reports it holds.
TEST_F(ErrorReportLogTest, ALineLongerThanTheCapGoesIntoAnEmptyLogAndKeepsTheOlderFile) {
    const std::size_t line = linesOf({1}).size();
    velkaro::testing::writeFile(path() + ".1", linesOf({9}));
    ErrorReportLog reports = log(line - 1);
    reports.record(report(1));
    EXPECT_EQ(readFile(path()), linesOf({1}));
    EXPECT_EQ(readFile(path() + ".1"), linesOf({9}));
}

// A log whose older file cannot be replaced stays at its cap: each report that would pass
// it fails by the older file's name, and the file is written again once that is put right.
TEST_F(ErrorReportLogTest, ALogThatCannotBeRotatedIsReportedAndDoesNotGrow) {
    const std::size_t line = linesOf({1}).size();
    ErrorReportLog reports = log(2 * line);
    fs::create_directory(path() + ".1");
    reports.record(report(1));
    reports.record(report(2));
    for (int number : {3, 4}) {
        try {
            reports.record(report(number));
            ADD_FAILURE() << "report " << number << " passed the log's cap";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, 75);
            EXPECT_EQ(failure.description, "Path/File access error: '" + path() + ".1'");
        }
        EXPECT_EQ(readFile(path()), linesOf({1, 2}));
    }
    EXPECT_EQ(reports.all().size(), 4u);
    fs::remove(path() + ".1");
    reports.record(report(5));
    EXPECT_EQ(readFile(path()), linesOf({5}));
    EXPECT_EQ(readFile(path() + ".1"), linesOf({1, 2}));
}

// Whatever a report's texts hold, each stays on the log's one line, and memory keeps them
// as the log has them.
TEST_F(ErrorReportLogTest, EveryTextOfAReportStaysOnOneLine) {
    ErrorReportLog reports = log();
    reports.record({1, "two\nlines", "X\x1B[31m", "WerteLesen\x07", false});
    EXPECT_EQ(readFile(path()), kRealStamp +
                                    " | 2026-12-22 10:00:00 | 1 | two lines | X\\x1B[31m | "
                                    "WerteLesen\\x07 | false\n");
    EXPECT_EQ(reports.all().back().report, "WerteLesen\\x07");
}

// A FIFO at the log's name would block every run that writes a report: it is refused by
// name, without waiting, and the report is kept all the same.
TEST_F(ErrorReportLogTest, RefusesALogThatIsNoNormalFileByName) {
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    ErrorReportLog reports = log();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            reports.record(report(6));
            FAIL() << "a report was written into a FIFO";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, 75);
            EXPECT_EQ(failure.description,
                      "Path/File access error: '" + path() + "' is no normal file");
        }
    }
    EXPECT_EQ(reports.take().size(), 2u);
}

// Under systemd, standard error is the journal when JOURNAL_STREAM names it; each line then
// carries the priority of an error.
TEST_F(ErrorReportLogTest, EchoesOnStandardErrorWithTheJournalsPriority) {
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "journal" : "terminal");
        const std::string captured = (state.path() / (journal ? "journal" : "terminal")).string();
        std::cerr.flush();
        const int saved = dup(STDERR_FILENO);
        const int fd = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        dup2(fd, STDERR_FILENO);
        ::close(fd);
        struct stat status {};
        fstat(STDERR_FILENO, &status);
        if (journal) {
            setenv("JOURNAL_STREAM",
                   (std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino)).c_str(),
                   1);
        } else {
            setenv("JOURNAL_STREAM", "1:2", 1);  // another stream's
        }
        log(ErrorReportLog::kMaxFileBytes, LogEcho::StandardError).record(report(6));
        std::cerr.flush();
        dup2(saved, STDERR_FILENO);
        ::close(saved);
        unsetenv("JOURNAL_STREAM");
        EXPECT_EQ(readFile(captured), std::string(journal ? "<3>" : "") + kRealStamp +
                                          " | 2026-12-22 10:00:00 | 6 | "
                                          "Overflow | XVelkaro | ###U:### ###B:false### "
                                          "###F:0###WerteLesen | false\n");
    }
}

}  // namespace
}  // namespace velkaro::runtime
