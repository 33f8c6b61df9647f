// SPDX-License-Identifier: MIT
// What the operator feels when the HMI opens the presets page: creating the page with all
// its children, laid out for the screen, and terminating it.

#include <benchmark/benchmark.h>

#include "app/hosting/panel_host.h"
#include "host/platform.h"
#include "runtime/assembly/environment.h"

namespace {

void PageCreateAndTerminate(benchmark::State& state) {
    using namespace velkaro;
    runtime::EnvironmentOptions options;
    options.projectDir = VELKARO_DEMO_PROJECT;
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    environment.variables().write("parameter<.aufloesung>",
                                  static_cast<std::int16_t>(state.range(0)));
    for (auto _ : state) {
        app::PanelHost host(environment);
        host.create();
        host.terminate();
    }
}
BENCHMARK(PageCreateAndTerminate)->Arg(800)->Arg(1024)->Arg(1280)->Unit(benchmark::kMillisecond);

}  // namespace
