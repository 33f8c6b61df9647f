// SPDX-License-Identifier: MIT
// What the operator waits for after pressing OK: from the press to the page idle again (the
// host's variables, both ini files written durably, the inputs presented anew), beside the
// floor of that wait, two bare durable replacements of files of the same sizes (temporary
// file, write, fsync, rename, fsync of the directory). Interleaved repetitions let both
// meet the disk alike.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/hosting/panel_host.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"
#include "support/demo_project_copy.h"
#include "support/durable_replacement.h"

namespace {

namespace fs = std::filesystem;
using namespace velkaro;
using bench::replaceDurably;

runtime::EnvironmentOptions options(const bench::DemoProjectCopy& copy) {
    runtime::EnvironmentOptions o;
    o.projectDir = copy.project().string();
    o.driveC = copy.driveC().string();
    return o;
}

// The page shown on a copy of the demo project, and the two files its OK writes.
struct ShownPage {
    bench::DemoProjectCopy copy;
    runtime::Environment environment{options(copy)};
    host::PlatformScope scope{environment.services()};
    app::PanelHost host{environment};
    fs::path presets = copy.driveC() / "MorvekPresets.ini";
    fs::path projectIni = copy.project() / "Parameter" / "Program.ini";

    ShownPage() {
        // The operator may change the switch at level 5; the demo starts at 0.
        environment.variables().write("Ch-1.intern<.passwort>", std::int16_t(5));
        host.create();
        host.show();
    }
};

// Each iteration arms OK and ESC with a switch (not timed) and presses OK.
void OkToIdle_Ours(benchmark::State& state) {
    state.SetLabel("real <= 1.3 x");
    ShownPage page;
    for (auto _ : state) {
        state.PauseTiming();
        page.host.driver().click("Schalter(11)");
        state.ResumeTiming();
        page.host.driver().clickFooterKey(10);
        if (page.host.page().Geaendert || !page.environment.takeErrors().empty()) {
            state.SkipWithError("OK did not apply cleanly");
            break;
        }
    }
}
BENCHMARK(OkToIdle_Ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the two files OK wrote replaced the bare durable way, at their sizes, in their
// directories.
void OkToIdle_Vs_TwoDurableReplacements(benchmark::State& state) {
    ShownPage page;
    page.host.driver().click("Schalter(11)");
    page.host.driver().clickFooterKey(10);
    const std::string presetsBytes(fs::file_size(page.presets), 'x');
    const std::string projectBytes(fs::file_size(page.projectIni), 'x');
    for (auto _ : state) {
        replaceDurably(page.presets, presetsBytes);
        replaceDurably(page.projectIni, projectBytes);
    }
}
BENCHMARK(OkToIdle_Vs_TwoDurableReplacements)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
