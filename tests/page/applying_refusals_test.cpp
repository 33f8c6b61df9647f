// SPDX-License-Identifier: MIT
// OK on a page whose host refuses part of what it applies: a process variable that cannot
// be written, a system clock that cannot be set. Each refusal is reported and the
// remaining steps still run. And the order in which OK sets the clock.

#include <gtest/gtest.h>

#include <filesystem>

#include "panel_run.h"

namespace velkaro::host {

void PrintTo(const DateTime& t, std::ostream* os) {
    *os << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':'
        << t.second;
}

}  // namespace velkaro::host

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

// The runtime's clock, recording each setting asked of it; while `refusing` it refuses
// them as systemd-timedated does while automatic synchronisation is on.
class RecordingClock : public host::SystemClock {
  public:
    explicit RecordingClock(host::SystemClock& clock) : clock_(clock) {}
    host::DateTime now() override { return clock_.now(); }
    void set(const host::DateTime& moment) override {
        settings.push_back(moment);
        if (refusing)
            throw Failure(70,
                          "The system clock can not be set: automatic time synchronisation "
                          "(NTP) is on; switch it off to set the clock by hand");
        clock_.set(moment);
    }

    bool refusing = false;
    std::vector<host::DateTime> settings;

  private:
    host::SystemClock& clock_;
};

class ApplyingOnAWatchedHostTest : public ::testing::Test {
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
    RecordingClock clock{environment.clock()};
    host::PlatformScope scope{[this] {
        host::Services services = environment.services();
        services.variables = &variables;
        services.clock = &clock;
        return services;
    }()};
    app::PanelHost host{environment};

    // The page shown at 10:00:01 on 2026-12-22 with `values` entered into the inputs,
    // given by index.
    void shownAndEntered(std::initializer_list<std::pair<const char*, const char*>> values) {
        environment.clock().set({2026, 12, 22, 10, 0, 0});
        host.create();
        host.show();
        environment.virtualTime()->advance(1000);
        for (const auto& [input, value] : values) {
            host.driver().click(input);
            ASSERT_TRUE(host.driver().enterValue(*host.driver().openEntryMask(), value));
            host.driver().closeEntryMask(*host.driver().openEntryMask());
        }
        environment.takeErrors();
    }
};

TEST_F(ApplyingOnAWatchedHostTest, EachRefusalIsReportedAndTheRemainingStepsRun) {
    clock.refusing = true;
    shownAndEntered({{"Sollwert(8)", "7"}});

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
    // The operator is told what was not applied, and the changes stay pending for another
    // try or ESC; the presets file, which would hold what the variable did not take, is
    // not written.
    EXPECT_EQ(environment.takeNotices(),
              (std::vector<std::string>{"Nicht übernommen: Datum und Uhrzeit, die Einstellungen "
                                        "des Panels, die Voreinstellungsdatei. Die Änderungen "
                                        "bleiben offen."}));
    EXPECT_EQ(environment.clock().now(), (host::DateTime{2026, 12, 22, 10, 0, 1}));
    EXPECT_EQ(environment.variables().read("Ch-1.param_client<.hintergrundgrafik>"),
              Variant(false));  // written after the refused one
    EXPECT_FALSE(std::filesystem::exists(demo.root() / "drive-c" / "MorvekPresets.ini"));
    EXPECT_TRUE(host.page().Geaendert);
    EXPECT_TRUE(host.page().EingabeOffen);
    EXPECT_TRUE(host.page().DatumZeitGeaendert);
}

// On a running clock at 23:59:59 a date set first could roll a day before the time is set.
TEST_F(ApplyingOnAWatchedHostTest, OkSetsTheTimeBeforeTheDate) {
    shownAndEntered({{"Sollwert(5)", "23"}, {"Sollwert(8)", "7"}});
    host.driver().clickFooterKey(10);
    EXPECT_EQ(clock.settings,
              (std::vector<host::DateTime>{{2026, 12, 22, 7, 0, 1}, {2026, 12, 23, 7, 0, 1}}));
}

}  // namespace
}  // namespace velkaro::testing
