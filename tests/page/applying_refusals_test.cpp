// OK on a page whose host refuses part of what it applies: a process variable that cannot
// be written, a system clock that cannot be set. Each refusal is reported and the
// remaining steps still run.

#include <gtest/gtest.h>

#include <filesystem>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

// The runtime's variables, refusing writes of one name as a write-protected variable does.
class RefusingVariables : public host::VariableService {
  public:
    RefusingVariables(host::VariableService& variables, std::string refused)
        : variables_(variables), refused_(std::move(refused)) {}
    void write(const std::string& name, const Variant& value) override {
        if (name == refused_)
            throw Failure(5, "Variable '" + name + "' is write-protected", "VisiWin.Variables");
        variables_.write(name, value);
    }
    Variant read(const std::string& name) override { return variables_.read(name); }

  private:
    host::VariableService& variables_;
    std::string refused_;
};

// A clock whose setting systemd-timedated refuses while automatic synchronisation is on.
class RefusingClock : public host::SystemClock {
  public:
    explicit RefusingClock(host::SystemClock& clock) : clock_(clock) {}
    host::DateTime now() override { return clock_.now(); }
    void set(const host::DateTime&) override {
        throw Failure(70,
                      "The system clock can not be set: automatic time synchronisation (NTP) "
                      "is on; switch it off to set the clock by hand");
    }

  private:
    host::SystemClock& clock_;
};

class ApplyingRefusalsTest : public ::testing::Test {
  protected:
    DemoProjectCopy demo;
    runtime::Environment environment{[this] {
        runtime::EnvironmentOptions options;
        options.projectDir = demo.project().string();
        options.stateDir = (demo.root() / "state").string();
        options.driveC = (demo.root() / "drive-c").string();
        return options;
    }()};
    RefusingVariables variables{environment.variables(), "Ch-1.param_client<.hsprache>"};
    RefusingClock clock{environment.clock()};
    host::PlatformScope scope{[this] {
        host::Services services = environment.services();
        services.variables = &variables;
        services.clock = &clock;
        return services;
    }()};
    app::PanelHost host{environment};
};

TEST_F(ApplyingRefusalsTest, EachRefusalIsReportedAndTheRemainingStepsRun) {
    environment.clock().set({2026, 12, 22, 10, 0, 0});
    host.create();
    host.show();
    environment.virtualTime()->advance(1000);
    host.driver().click("Sollwert(8)");
    ASSERT_TRUE(host.driver().enterValue(*host.driver().openEntryMask(), "7"));
    host.driver().closeEntryMask(*host.driver().openEntryMask());
    environment.takeErrors();

    host.driver().clickFooterKey(10);

    std::vector<std::string> reports;
    for (const runtime::ErrorRecord& e : environment.takeErrors())
        reports.push_back(e.description + " | " + e.report);
    const std::string tail = " | ###U:### ###B:false### ###F:0###WerteSchreiben";
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "The system clock can not be set: automatic time synchronisation "
                           "(NTP) is on; switch it off to set the clock by hand" +
                               tail,
                           "The system clock can not be set: automatic time synchronisation "
                           "(NTP) is on; switch it off to set the clock by hand" +
                               tail,
                           "Variable 'Ch-1.param_client<.hsprache>' is write-protected" + tail}));
    EXPECT_EQ(environment.clock().now(), (host::DateTime{2026, 12, 22, 10, 0, 1}));
    EXPECT_EQ(environment.variables().read("Ch-1.param_client<.hintergrundgrafik>"),
              Variant(false));  // written after the refused one
    EXPECT_TRUE(std::filesystem::exists(demo.root() / "drive-c" / "MorvekPresets.ini"));
    EXPECT_FALSE(host.page().Geaendert);
    EXPECT_FALSE(host.page().DatumZeitGeaendert);
}

}  // namespace
}  // namespace velkaro::testing
