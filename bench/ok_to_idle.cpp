// What the operator waits for after pressing OK: from the press to the page idle again (the
// host's variables, both ini files written durably, the inputs presented anew), beside the
// floor of that wait, two bare durable replacements of files of the same sizes (temporary
// file, write, fsync, rename, fsync of the directory), measured in the same iterations.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/panel_host.h"
#include "host/platform.h"
#include "runtime/environment.h"

namespace {

namespace fs = std::filesystem;
using namespace velkaro;

// A copy of the demo project in a temporary directory, so that OK writes nothing of ours.
struct ProjectCopy {
    ProjectCopy() {
        std::string pattern = (fs::temp_directory_path() / "velkaro-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::copy(VELKARO_DEMO_PROJECT, root / "project", fs::copy_options::recursive);
        fs::create_directories(root / "drive-c");
    }
    ~ProjectCopy() { fs::remove_all(root); }
    fs::path root;
};

runtime::EnvironmentOptions options(const ProjectCopy& copy) {
    runtime::EnvironmentOptions o;
    o.projectDir = (copy.root / "project").string();
    o.driveC = (copy.root / "drive-c").string();
    return o;
}

void replaceDurably(const fs::path& file, const std::string& bytes) {
    const std::string temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0)
        throw std::runtime_error("cannot replace " + file.string());
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0)
        throw std::runtime_error("cannot flush " + file.parent_path().string());
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration presses OK on the armed page and then replaces the two files OK wrote,
// at their sizes, in their directories; the iteration's time is the press's. The floor is
// measured in the same iterations, so that both meet the same disk: "floor_ms" is its mean
// and "ratio" the press's total over the floor's.
void OkToIdle(benchmark::State& state) {
    ProjectCopy copy;
    runtime::Environment environment(options(copy));
    host::PlatformScope scope(environment.services());
    app::PanelHost host(environment);
    host.create();
    host.show();
    const fs::path presets = copy.root / "drive-c" / "MorvekPresets.ini";
    const fs::path projectIni = copy.root / "project" / "Parameter" / "Program.ini";
    double pressed = 0, floor = 0;
    for (auto _ : state) {
        host.driver().click("Schalter(11)");  // arms OK and ESC
        const double press = secondsOf([&] { host.driver().clickFooterKey(10); });
        const std::string presetsBytes(fs::file_size(presets), 'x');
        const std::string projectBytes(fs::file_size(projectIni), 'x');
        floor += secondsOf([&] {
            replaceDurably(presets, presetsBytes);
            replaceDurably(projectIni, projectBytes);
        });
        pressed += press;
        state.SetIterationTime(press);
        if (host.page().Geaendert || !environment.takeErrors().empty()) {
            state.SkipWithError("OK did not apply cleanly");
            break;
        }
    }
    state.counters["floor_ms"] =
        benchmark::Counter(floor * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = pressed / floor;
}
BENCHMARK(OkToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
