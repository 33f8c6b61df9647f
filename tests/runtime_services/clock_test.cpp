#include <gtest/gtest.h>

#include <ctime>

#include "base/failure.h"
#include "helpers.h"
#include "runtime/environment.h"
#include "runtime/services/simulated_clock.h"
#include "runtime/services/system_clock_real.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::TempDir;

const host::DateTime kMoment{2026, 12, 22, 10, 0, 0};

TEST(SimulatedClockTest, AdvancesWithVirtualTimeInAScriptRun) {
    TempDir project;
    Environment environment({project.path().string(), "", "", RunMode::Script});
    environment.clock().set(kMoment);
    environment.virtualTime()->advance(999);
    EXPECT_EQ(environment.clock().now(), kMoment);
    environment.virtualTime()->advance(1);
    EXPECT_EQ(environment.clock().now(), (host::DateTime{2026, 12, 22, 10, 0, 1}));
    environment.virtualTime()->advance(14 * 3600 * 1000);  // into the next day
    EXPECT_EQ(environment.clock().now(), (host::DateTime{2026, 12, 23, 0, 0, 1}));
}

TEST(SimulatedClockTest, KeepsItsSettingInTheStateDirectory) {
    TempDir state;
    std::int64_t reference = 1'000'000'000'000;
    const std::string file = (state.path() / "clock").string();
    SimulatedClock(([&] { return reference; }), file).set(kMoment);
    reference += 61'000;
    EXPECT_EQ(SimulatedClock([&] { return reference; }, file).now(),
              (host::DateTime{2026, 12, 22, 10, 1, 1}));
}

TEST(SimulatedClockTest, RefusesImpossibleMomentsAndStaysUnchanged) {
    std::int64_t reference = 0;
    SimulatedClock clock([&] { return reference; }, "");
    clock.set(kMoment);
    for (const host::DateTime& bad :
         {host::DateTime{2010, 2, 29, 0, 0, 0}, host::DateTime{2026, 13, 1, 0, 0, 0},
          host::DateTime{2026, 1, 1, 24, 0, 0}, host::DateTime{2026, 1, 1, 0, 60, 0}}) {
        EXPECT_THROW(clock.set(bad), Failure);
    }
    EXPECT_NO_THROW(clock.set({2012, 2, 29, 23, 59, 59}));
    EXPECT_EQ(clock.now(), (host::DateTime{2012, 2, 29, 23, 59, 59}));
}

TEST(RealSystemClockTest, ReadsTheMachineClockAndRefusesImpossibleMomentsBeforeSetting) {
    RealSystemClock clock;
    const std::time_t before = std::time(nullptr);
    const host::DateTime now = clock.now();
    std::tm expected{};
    localtime_r(&before, &expected);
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
    SimulatedClock clock([&] { return reference; }, "/nonexistent-directory/clock");
    const host::DateTime before = clock.now();
    try {
        clock.set(kMoment);
        FAIL() << "the clock was set without its file";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 75);
    }
    EXPECT_EQ(clock.now(), before);
}

TEST(SimulatedClockTest, WindowRunsFollowTheRealClockFromTheSetting) {
    TempDir project, state;
    Environment environment({project.path().string(), "", state.path().string(), RunMode::Window});
    EXPECT_EQ(environment.virtualTime(), nullptr);
    environment.clock().set(kMoment);
    const host::DateTime now = environment.clock().now();
    EXPECT_TRUE(now == kMoment || now == (host::DateTime{2026, 12, 22, 10, 0, 1}));
}

TEST(SimulatedClockTest, AScriptRunNeverReachesTheMachineClock) {
    TempDir project;
    Environment environment({project.path().string(), "", "", RunMode::Script, ClockKind::Real});
    EXPECT_NE(dynamic_cast<SimulatedClock*>(&environment.clock()), nullptr);
}

}  // namespace
}  // namespace velkaro::runtime
