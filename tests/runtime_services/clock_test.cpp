// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <iostream>
#include <sstream>

#include "base/failure.h"
#include "helpers.h"
#include "runtime/assembly/environment.h"
#include "runtime/core/file_system.h"
#include "runtime/core/local_time.h"
#include "runtime/core/simulated_clock.h"
#include "runtime/timedated/system_clock_real.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::TempDir;
namespace fs = std::filesystem;

// Checks the simulated clock, the real system clock, and which of them an Environment hands out. A
// simulated clock is set to a moment and then moves on with a reference in milliseconds, which
// these tests supply as a lambda over a local variable, so time passes only when they change it.
// Where a file is named, the setting is kept there, and a second clock on the same file must
// continue from it. Refusals arrive either as a Failure with a number or, at construction, as a
// warning.
const host::DateTime kMoment{2026, 12, 22, 10, 0, 0};
PosixFileSystem files;

// The clock shows whole seconds: after 999 ms it still gives the moment that was set, and one more
// millisecond completes the second.
TEST(SimulatedClockTest, AdvancesWithVirtualTimeInAScriptRun) {
    TempDir project;
    Environment environment({project.path().string(), "", "", RunMode::Script});
    environment.clock().set(kMoment);
    environment.virtualTime()->advance(999);
    EXPECT_EQ(environment.clock().now(), kMoment);
    environment.virtualTime()->advance(1);
    EXPECT_EQ(environment.clock().now(), (host::DateTime{2026, 12, 22, 10, 0, 1}));
    // 14 hours after 10:00:01 is 00:00:01 on the next day, so the date must carry over.
    environment.virtualTime()->advance(14 * 3600 * 1000);  // into the next day
    EXPECT_EQ(environment.clock().now(), (host::DateTime{2026, 12, 23, 0, 0, 1}));
}

TEST(SimulatedClockTest, KeepsItsSettingInTheStateDirectory) {
    TempDir state;
    std::int64_t reference = 1'000'000'000'000;
    const std::string file = (state.path() / "clock").string();
    std::ostringstream warnings;
    // This clock is a temporary and gone at the end of the statement, so only the file can carry
    // the setting to the next one.
    SimulatedClock(([&] { return reference; }), files, file, warnings).set(kMoment);
    // 61 seconds pass while no clock exists. They still count: 10:00:00 becomes 10:01:01, so the
    // setting is kept relative to the reference and not as a fixed time.
    reference += 61'000;
    EXPECT_EQ(SimulatedClock([&] { return reference; }, files, file, warnings).now(),
              (host::DateTime{2026, 12, 22, 10, 1, 1}));
    EXPECT_EQ(warnings.str(), "");
}

// A link planted where a writer of old put its temporary file is left alone, and so is the
// file it points to.
TEST(SimulatedClockTest, ReplacesItsFileWithoutFollowingAPlantedLink) {
    TempDir state;
    const std::string file = (state.path() / "simulated-clock").string();
    const std::string victim = state.write("victim", "precious\n");
    fs::create_symlink(victim, file + ".new");
    std::int64_t reference = 1'000'000'000'000;
    std::ostringstream warnings;
    SimulatedClock(([&] { return reference; }), files, file, warnings).set(kMoment);
    // Three things must hold together: the target keeps its content, the link is neither removed
    // nor replaced, and the setting still reaches the clock's file, from which a new clock reads
    // it.
    EXPECT_EQ(velkaro::testing::readFile(victim), "precious\n");
    EXPECT_TRUE(fs::is_symlink(file + ".new"));
    EXPECT_EQ(SimulatedClock([&] { return reference; }, files, file, warnings).now(), kMoment);
}

// A FIFO or a directory at the clock's file would make a reader wait or fail: the clock
// starts at the machine's time and says which file it refused; setting it replaces the file.
TEST(SimulatedClockTest, RefusesAStateFileThatIsNoNormalFileByName) {
    TempDir state;
    const std::int64_t reference = 1'000'000'000'000;
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "directory");
        const std::string file = (state.path() / (fifo ? "fifo" : "directory")).string();
        if (fifo) {
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        } else {
            fs::create_directory(file);
        }
        std::ostringstream warnings;
        // The state file is looked at during construction. With a FIFO, a plain open for reading
        // would wait for a writer and hang the test here.
        SimulatedClock clock([&] { return reference; }, files, file, warnings);
        // The reference counts milliseconds and localMoment takes seconds.
        EXPECT_EQ(clock.now(), localMoment(reference / 1000));
        EXPECT_EQ(warnings.str(), "velkaro-panel: Path/File access error: '" + file +
                                      "' is no normal file; the simulated clock starts at the "
                                      "machine's time\n");
        // Setting is tried for the FIFO only. A fresh clock then reads the moment back, so the
        // FIFO has given way to a file with the setting in it.
        if (fifo) {
            clock.set(kMoment);
            EXPECT_EQ(SimulatedClock([&] { return reference; }, files, file, warnings).now(),
                      kMoment);
        }
    }
}

TEST(SimulatedClockTest, RefusesImpossibleMomentsAndStaysUnchanged) {
    std::int64_t reference = 0;
    SimulatedClock clock([&] { return reference; }, files, "", std::cerr);
    clock.set(kMoment);
    // One field is wrong in each: 2010 is no leap year, there is no month 13, and hours end at 23
    // and minutes at 59.
    for (const host::DateTime& bad :
         {host::DateTime{2010, 2, 29, 0, 0, 0}, host::DateTime{2026, 13, 1, 0, 0, 0},
          host::DateTime{2026, 1, 1, 24, 0, 0}, host::DateTime{2026, 1, 1, 0, 60, 0}}) {
        EXPECT_THROW(clock.set(bad), Failure);
    }
    // The counterpart to the refused dates: 29 February exists in 2012, and 23:59:59 is the last
    // second of a day.
    EXPECT_NO_THROW(clock.set({2012, 2, 29, 23, 59, 59}));
    EXPECT_EQ(clock.now(), (host::DateTime{2012, 2, 29, 23, 59, 59}));
}

TEST(RealSystemClockTest, ReadsTheMachineClockAndRefusesImpossibleMomentsBeforeSetting) {
    RealSystemClock clock;
    const std::time_t before = std::time(nullptr);
    const host::DateTime now = clock.now();
    std::tm expected{};
    localtime_r(&before, &expected);
    // tm_year counts from 1900. Only year and day are compared, so a second that passes between
    // the two reads within a day does not matter.
    EXPECT_EQ(now.year, expected.tm_year + 1900);
    EXPECT_EQ(now.day, expected.tm_mday);
    try {
        clock.set({2010, 2, 29, 12, 0, 0});  // refused before the machine's clock is touched
        FAIL() << "an impossible date was set";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 5);
    }
}

TEST(SimulatedClockTest, FailsWhenItsSettingCannotBeKept) {
    std::int64_t reference = 0;
    SimulatedClock clock([&] { return reference; }, files, "/nonexistent-directory/clock",
                         std::cerr);
    // The reference never moves in this test, so the two readings can be compared exactly.
    const host::DateTime before = clock.now();
    try {
        // The directory does not exist, so the setting can not be written. The failure must leave
        // the clock at its old time, or it would show a moment that is lost at the next start.
        clock.set(kMoment);
        FAIL() << "the clock was set without its file";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 76);
    }
    EXPECT_EQ(clock.now(), before);
}

TEST(SimulatedClockTest, WindowRunsFollowTheRealClockFromTheSetting) {
    TempDir project, state;
    Environment environment({project.path().string(), "", state.path().string(), RunMode::Window});
    // A window run has no virtual time to advance; its clock moves on by itself.
    EXPECT_EQ(environment.virtualTime(), nullptr);
    environment.clock().set(kMoment);
    const host::DateTime now = environment.clock().now();
    // Real time passes between set and now, so the next second is accepted too.
    EXPECT_TRUE(now == kMoment || now == (host::DateTime{2026, 12, 22, 10, 0, 1}));
}

TEST(SimulatedClockTest, AScriptRunNeverReachesTheMachineClock) {
    TempDir project;
    Environment environment({project.path().string(), "", "", RunMode::Script, ClockKind::Real});
    // The real clock is asked for, but the script run mode takes precedence. The cast gives null
    // for any other clock type, so it proves which one was built.
    EXPECT_NE(dynamic_cast<SimulatedClock*>(&environment.clock()), nullptr);
}

}  // namespace
}  // namespace velkaro::runtime
