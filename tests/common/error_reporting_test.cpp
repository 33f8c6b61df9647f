// SPDX-License-Identifier: MIT
// The guard's report-and-continue rule and the reports that reach the error-report
// component.

#include <gtest/gtest.h>

#include "../support/runtime_fixture.h"
#include "base/failure.h"
#include "common/err_message.h"
#include "common/guard.h"

namespace velkaro {
namespace {

// Checks that a Failure thrown in a guarded statement becomes a report and that the code after it
// still runs. Guard carries the name that ends up in the report, and the fixture's environment
// records what reaches the error-report component. That component stays alive between reports, so
// the fixture closes it before and after each test; otherwise one test would change what the next
// one sees.
class ErrorReportingTest : public testing::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        FehlerMelderSchliessen(CloseFailures::Ignore, "");
        // Taken after the close, so errors recorded up to this point do not count in the test.
        env().takeErrors();
    }
    void TearDown() override {
        // Closed while the fixture is still set up; the base class is torn down last.
        FehlerMelderSchliessen(CloseFailures::Ignore, "");
        RuntimeFixture::TearDown();
    }
};

TEST_F(ErrorReportingTest, AFailingStatementIsReportedAndTheNextOneRuns) {
    std::vector<int> ran;
    Guard g("WerteLesen");
    g([&] { ran.push_back(1); });
    g([&] { throw failures::typeMismatch(); });
    g([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));

    const auto errors = env().takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 13);
    EXPECT_EQ(errors[0].description, "Type mismatch");
    EXPECT_EQ(errors[0].source, "XVelkaro");
    EXPECT_EQ(errors[0].report, "###U:### ###B:false### ###F:0###WerteLesen");
}

TEST_F(ErrorReportingTest, AFailedDecisionCountsAsPassedAndAFailedLoopTestEndsTheLoop) {
    Guard g("Test");
    bool guardedRan = false;
    if (g.test([]() -> bool { throw failures::overflow(); })) guardedRan = true;
    EXPECT_TRUE(guardedRan);

    int passes = 0;
    // The test passes for i = 0 and 1 and throws at i = 2, which leaves two passes. loopTest has
    // to answer false on a failure, unlike test above: a condition that failed on every pass would
    // otherwise loop forever.
    for (int i = 0; g.loopTest([&]() -> bool {
             if (i == 2) throw failures::subscriptOutOfRange();
             return true;
         });
         ++i)
        ++passes;
    EXPECT_EQ(passes, 2);
    // One report comes from test and one from loopTest; deciding on a fallback result does not
    // suppress the report.
    EXPECT_EQ(env().takeErrors().size(), 2u);
}

TEST_F(ErrorReportingTest, TheFifthArgumentTellsWhetherTheComponentWasCreatedForTheReport) {
    Guard g("0UserControl_Initialize");
    g([] { throw failures::overflow(); });
    g([] { throw failures::overflow(); });
    // Closing discards the component, so the next report has to create it again. The first flags
    // therefore run true, false, true.
    FehlerMelderSchliessen(CloseFailures::Ignore, "UserControl_Terminate");
    EXPECT_FALSE(FehlerMelderVorhanden());
    Guard("3 UserControl_Initialize")([] { throw failures::overflow(); });

    const auto errors = env().takeErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(errors[0].first);
    EXPECT_FALSE(errors[1].first);
    EXPECT_TRUE(errors[2].first);
    EXPECT_EQ(errors[0].report, "###U:### ###B:false### ###F:0###0UserControl_Initialize");
    EXPECT_EQ(errors[2].report, "###U:### ###B:false### ###F:0###3 UserControl_Initialize");
}

TEST_F(ErrorReportingTest, AReportWithoutAnErrorReportComponentIsDropped) {
    // A copy, so removing the component leaves the fixture's own services as they are.
    host::Services services = env().services();
    services.errorReports = nullptr;
    // Must be a named object: a temporary would be destroyed at the end of this statement, before
    // the guard runs.
    host::PlatformScope without(services);
    bool continued = false;
    Guard g("Test");
    g([] { throw failures::overflow(); });
    g([&] { continued = true; });
    EXPECT_TRUE(continued);
}

}  // namespace
}  // namespace velkaro
