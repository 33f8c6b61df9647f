// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "app/hosting/component_environment.h"
#include "base/failure.h"
#include "common/err_message.h"
#include "helpers.h"
#include "host/platform.h"

namespace velkaro::runtime {
namespace {

using velkaro::testing::readFile;
using velkaro::testing::TempDir;

// A project with an empty text catalogue, so that the log holds only the test's reports.
struct ProjectWithTexts : TempDir {
    ProjectWithTexts() {
        velkaro::testing::sqliteDatabase(*this, "Program/Texts.db",
                                         velkaro::testing::textsTable().c_str());
    }
};

// Sets up a script run whose reports go to a known state directory. The order of the members
// matters: both directories must exist before the environment is built from their paths, and the
// scope, declared last, ends before the environment whose services it uses.
class ErrorReportTest : public ::testing::Test {
  protected:
    ProjectWithTexts project;
    TempDir state;
    app::ComponentEnvironment environment{
        {project.path().string(), "", state.path().string(), RunMode::Script}};
    // The free functions ErrMessage and FehlerMelderSchliessen take no environment; this scope is
    // what leads them to this one.
    host::PlatformScope scope{environment.services()};
    void SetUp() override { environment.clock().set({2026, 12, 22, 10, 0, 0}); }
};

// The first ErrMessage creates the component and the second reuses it. Closing drops it, so the
// third report creates another and is a first one again: true, false, true.
TEST_F(ErrorReportTest, FirstIsTrueOnlyForTheReportThatCreatedTheComponent) {
    ErrMessage(6, "Overflow", "XVelkaro", "WerteLesen");
    ErrMessage(13, "Type mismatch", "XVelkaro", "WerteLesen");
    FehlerMelderSchliessen(CloseFailures::Ignore, "UserControl_Terminate");  // CloseMe
    ErrMessage(9, "Subscript out of range", "XVelkaro", "3 UserControl_Initialize");

    const std::vector<ErrorRecord> errors = environment.takeErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].number, 6);
    EXPECT_EQ(errors[0].description, "Overflow");
    EXPECT_EQ(errors[0].source, "XVelkaro");
    // The component puts its own fields before the name of the routine; the log holds this longer
    // form too.
    EXPECT_EQ(errors[0].report, "###U:### ###B:false### ###F:0###WerteLesen");
    EXPECT_TRUE(errors[0].first);
    EXPECT_FALSE(errors[1].first);
    EXPECT_TRUE(errors[2].first);
    // takeErrors hands the reports over and empties its list, while allErrors still counts all
    // three.
    EXPECT_TRUE(environment.takeErrors().empty());
    EXPECT_EQ(environment.allErrors().size(), 3u);
}

TEST_F(ErrorReportTest, AppendsOneLinePerReportToTheLog) {
    ErrMessage(53, "File not found", "XVelkaro", "OpenIni");
    // The step is in milliseconds: 2000 moves the second line's stamp from 10:00:00 to 10:00:02.
    environment.virtualTime()->advance(2000);
    ErrMessage(5, "two\nlines\rand\r\nmore", "VisiWin.Variables", "WerteSchreiben");
    FehlerMelderSchliessen(CloseFailures::Ignore, "");
    EXPECT_EQ(environment.errorLogPath(), (state.path() / "error-reports.log").string());
    // Each line begins with the machine's real time, then the run's clock.
    std::string log = readFile(environment.errorLogPath());
    // Each pass cuts one line from its start through the first " | ", since the real time differs
    // from run to run. The search then goes to the next line, and the newline of the last one
    // brings the position to log.size(), which ends the loop.
    for (std::size_t line = 0; line < log.size(); line = log.find('\n', line) + 1)
        log.erase(line, log.find(" | ", line) + 3 - line);
    // Each line-break character becomes one space, so the \r\n before "more" leaves two.
    EXPECT_EQ(log,
              "2026-12-22 10:00:00 | 53 | File not found | XVelkaro | "
              "###U:### ###B:false### ###F:0###OpenIni | true\n"
              "2026-12-22 10:00:02 | 5 | two lines and  more | VisiWin.Variables | "
              "###U:### ###B:false### ###F:0###WerteSchreiben | false\n");
}

TEST_F(ErrorReportTest, AClosedInstanceRefusesReports) {
    auto instance = environment.services().errorReports->create();
    instance->CloseMe();
    double number = 1;
    std::string description = "x", source = "y";
    EXPECT_THROW(instance->ErrMessage(number, description, source, "z", false), Failure);
    // The refused report must leave no record behind either.
    EXPECT_TRUE(environment.takeErrors().empty());
}

// The component is reached through free functions and not owned by the test. The first block
// leaves it open on purpose, so the end of the environment has to remove it; otherwise the report
// in the next environment would not be a first one.
TEST(ErrorReportLifetimeTest, TheComponentDoesNotOutliveItsEnvironment) {
    ProjectWithTexts project;
    {
        app::ComponentEnvironment environment({project.path().string(), "", "", RunMode::Script});
        host::PlatformScope scope(environment.services());
        ErrMessage(6, "Overflow", "XVelkaro", "WerteLesen");
        EXPECT_TRUE(FehlerMelderVorhanden());
    }
    EXPECT_FALSE(FehlerMelderVorhanden());
    app::ComponentEnvironment next({project.path().string(), "", "", RunMode::Script});
    host::PlatformScope scope(next.services());
    ErrMessage(6, "Overflow", "XVelkaro", "WerteLesen");
    const std::vector<ErrorRecord> errors = next.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].first);
    FehlerMelderSchliessen(CloseFailures::Ignore, "");
}

}  // namespace
}  // namespace velkaro::runtime
