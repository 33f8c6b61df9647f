// The one-second clock refresh holds while a date or time entry is pending.

#include <gtest/gtest.h>

#include "app/component_environment.h"
#include "app/panel_host.h"
#include "host/platform.h"
#include "panel_run.h"

namespace velkaro::testing {
namespace {

TEST(ClockRefreshTest, APendingDateOrTimeEntryKeepsTheInputsAcrossTicks) {
    struct Case {
        const char* name;
        bool eingabe, geaendert;
        int expectedHour;
    } cases[] = {
        {"no entry: the clock is copied", false, false, 10},
        {"an entry open", true, false, 7},
        {"an entry changed", false, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoProjectCopy demo;
        runtime::EnvironmentOptions options;
        options.projectDir = demo.project().string();
        options.stateDir = (demo.root() / "state").string();
        app::ComponentEnvironment environment(options);
        host::PlatformScope scope(environment.services());
        environment.clock().set({2026, 12, 22, 9, 59, 59});

        app::PanelHost host(environment);
        host.create();
        Velkaro& page = host.page();
        page.Sollwert[8]->setValue(static_cast<std::int16_t>(7));
        page.DatumZeitEingabe = c.eingabe;
        page.DatumZeitGeaendert = c.geaendert;
        environment.virtualTime()->advance(1000);
        EXPECT_EQ(page.Sollwert[8]->value().toInteger(), c.expectedHour);
        environment.virtualTime()->advance(1000);
        EXPECT_EQ(page.Sollwert[8]->value().toInteger(), c.expectedHour);
    }
}

}  // namespace
}  // namespace velkaro::testing
