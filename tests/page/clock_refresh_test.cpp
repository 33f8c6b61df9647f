// SPDX-License-Identifier: MIT
// The one-second clock refresh holds the part of the date or time that is being entered or
// was entered, driven as the operator drives it: a touch of the hour input opens the entry
// mask, a value typed into it changes the hour; the other parts follow the clock.

#include <gtest/gtest.h>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

const Scenario kScenarios[] = {
    {"without an entry each tick copies the clock",
     R"(clock 2026-12-22 09:59:59
create
show
tick 1000
print Sollwert(8).Value
tick 1000
print Sollwert(8).Value
)",
     "Sollwert(8).Value = 10\nSollwert(8).Value = 10\n"},
    {"an open entry holds its input across ticks",
     R"(clock 2026-12-22 09:59:58
create
show
tick 1000
click Sollwert(8)
print Velkaro.DatumZeitEingabe
tick 1000
print Sollwert(8).Value
print Sollwert(9).Value
tick 1000
print Sollwert(8).Value
)",
     "Velkaro.DatumZeitEingabe = true\nSollwert(8).Value = 9\nSollwert(9).Value = 0\n"
     "Sollwert(8).Value = 9\n"},
    {"a changed hour holds the inputs after the mask closed",
     R"(clock 2026-12-22 09:59:59
create
show
click Sollwert(8)
entry 7
entry-close
print Velkaro.DatumZeitEingabe
print Velkaro.DatumZeitGeaendert
tick 1000
print Sollwert(8).Value
tick 1000
print Sollwert(8).Value
print Sollwert(9).Value
)",
     "Velkaro.DatumZeitEingabe = false\nVelkaro.DatumZeitGeaendert = true\n"
     "Sollwert(8).Value = 7\nSollwert(8).Value = 7\nSollwert(9).Value = 0\n"},
};

class ClockRefreshTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(ClockRefreshTest, HoldsThePartEnteredWhileTheOthersFollowTheClock) {
    expectScenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts, ClockRefreshTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
