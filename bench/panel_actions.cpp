// SPDX-License-Identifier: MIT
// What the operator waits for at each touch: from the press to the frame that shows its
// effect, on the page in its window over the demo project at access level 5 (both flags
// shown, the flag list reachable). Each action is timed from the press through the
// painting of the window that it causes; what returns the page to where the action
// started is not timed. Run confined to a panel's processor (scripts/bench), each must be
// visible within 50 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <functional>
#include <string>

#include "app/hosting/panel_host.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"
#include "support/demo_project_copy.h"

namespace {

using namespace velkaro;

constexpr const char* kGoal = "confined real <= 50 ms";

// The page shown in a window of its own and painted, on a copy of the demo project (OK
// writes its ini files).
struct Window {
    Window() {
        environment.variables().write("Ch-1.intern<.passwort>", std::int16_t(5));
        host.create();
        host.site().widget().show();
        host.show();
        paint();
    }
    runtime::PageDriver& page() { return host.driver(); }
    // Delivers what the last touch posted, the window's painting included.
    static void paint() { QCoreApplication::processEvents(); }

    runtime::EnvironmentOptions options() const {
        runtime::EnvironmentOptions o;
        o.projectDir = copy.project().string();
        o.driveC = copy.driveC().string();
        o.mode = runtime::RunMode::Window;
        return o;
    }
    bench::DemoProjectCopy copy;
    runtime::Environment environment{options()};
    host::PlatformScope scope{environment.services()};
    app::PanelHost host{environment};
};

// Times `touch` and its painting; `restore` (not timed) brings the page back.
void measure(benchmark::State& state, Window& window, const std::function<void()>& touch,
             const std::function<void()>& restore) {
    state.SetLabel(kGoal);
    for (auto _ : state) {
        touch();
        Window::paint();
        state.PauseTiming();
        restore();
        Window::paint();
        state.ResumeTiming();
    }
    if (!window.environment.takeErrors().empty()) state.SkipWithError("a failure was reported");
}

void Action_KeypadOpen_Ours(benchmark::State& state) {
    Window window;
    auto& page = window.page();
    measure(
        state, window, [&] { page.click("Sollwert(8)"); },
        [&] {
            if (host::EntryMask* mask = page.openEntryMask()) page.closeEntryMask(*mask);
            page.clickFooterKey(11);
        });
}
BENCHMARK(Action_KeypadOpen_Ours)->Unit(benchmark::kMillisecond);

void Action_Switch_Ours(benchmark::State& state) {
    Window window;
    measure(
        state, window, [&] { window.page().click("Schalter(11)"); }, [] {});
}
BENCHMARK(Action_Switch_Ours)->Unit(benchmark::kMillisecond);

void Action_Ok_Ours(benchmark::State& state) {
    Window window;
    auto& page = window.page();
    page.click("Schalter(11)");
    measure(
        state, window, [&] { page.clickFooterKey(10); }, [&] { page.click("Schalter(11)"); });
}
BENCHMARK(Action_Ok_Ours)->Unit(benchmark::kMillisecond);

void Action_QuickChoiceOpen_Ours(benchmark::State& state) {
    Window window;
    auto& page = window.page();
    measure(
        state, window, [&] { page.click("Flag"); }, [&] { page.click("Selection.Fahne(1)"); });
}
BENCHMARK(Action_QuickChoiceOpen_Ours)->Unit(benchmark::kMillisecond);

// The language picked in the quick choice switches every text of the panel.
void Action_LanguageSwitch_Ours(benchmark::State& state) {
    Window window;
    auto& page = window.page();
    page.click("Flag");
    bool other = true;
    measure(
        state, window, [&] { page.click(other ? "Selection.Fahne(3)" : "Selection.Fahne(1)"); },
        [&] {
            other = !other;
            page.click("Flag");
        });
}
BENCHMARK(Action_LanguageSwitch_Ours)->Unit(benchmark::kMillisecond);

// The quick choice open in engineering mode, where a flag opens the list of every flag.
void openQuickChoiceForEngineering(runtime::PageDriver& page) {
    page.click("Flag");
    page.click("Selection.EngineeringTaste");
}

void Action_FlagListOpen_Ours(benchmark::State& state) {
    Window window;
    auto& page = window.page();
    openQuickChoiceForEngineering(page);
    measure(
        state, window, [&] { page.click("Selection.Fahne(2)"); },
        [&] { page.click("FlagSelection.Esc"); });
}
BENCHMARK(Action_FlagListOpen_Ours)->Unit(benchmark::kMillisecond);

void Action_FlagListScroll_Ours(benchmark::State& state) {
    Window window;
    auto& page = window.page();
    openQuickChoiceForEngineering(page);
    page.click("Selection.Fahne(2)");
    bool down = true;
    measure(
        state, window, [&] { page.click(down ? "FlagSelection.Down" : "FlagSelection.Up"); },
        [&] { down = !down; });
}
BENCHMARK(Action_FlagListScroll_Ours)->Unit(benchmark::kMillisecond);

}  // namespace
