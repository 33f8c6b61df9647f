// The ini model on a file of a few thousand entries: reading it, and setting entries and
// writing it back (which flushes the file to the disk).
#include "storage/ini_model.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/platform.h"
#include "runtime/file_system.h"

namespace {

using namespace velkaro;

// Times two round trips through the ini model on a generated file in a temporary directory. The
// fixture writes the text, puts its own message and file services in place through a platform
// scope, and resets the model before and after each run, since the open file is held by the model
// and not by the fixture. One benchmark opens, reads and closes; the other also sets entries, so
// the write-back falls inside the timed loop.
class SilentMessages : public host::MessageBoxes {
  public:
    void show(const std::string&) override {}
};

// 100 sections of 40 entries, with a comment and a blank line before each section.
std::string presetsText() {
    std::string text;
    for (int s = 1; s <= 100; ++s) {
        const std::string machine = std::to_string(s);
        text.append("; machine ").append(machine).append("\r\n\r\n");
        text.append("[Machine").append(machine).append("]\r\n");
        for (int e = 1; e <= 40; ++e) {
            const std::string key = std::to_string(e);
            text.append("F").append(key).append("=Standard\\key_").append(key).append(".gif\r\n");
        }
    }
    return text;
}

class IniFixture : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        std::string pattern = std::filesystem::temp_directory_path() / "velkaro-bench-XXXXXX";
        directory_ = ::mkdtemp(pattern.data());
        file_ = directory_ + "/Keys.ini";
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // benchmark opens it; binary mode keeps the \r\n endings as built.
        std::ofstream(file_, std::ios::binary) << presetsText();
        resetIniModel();
    }
    void TearDown(const benchmark::State&) override {
        resetIniModel();
        std::filesystem::remove_all(directory_);
    }

  protected:
    std::string file_;

  private:
    std::string directory_;
    SilentMessages messages_;
    runtime::PosixFileSystem files_;
    // Declared last and so destroyed first, while the two services it points to still exist.
    host::PlatformScope scope_{{.messages = &messages_, .files = &files_}};
};

BENCHMARK_F(IniFixture, OpenLookUpClose)(benchmark::State& state) {
    for (auto _ : state) {
        OpenIni(file_, false, false, "Bench");
        // The last entry of the last section in the generated text.
        benchmark::DoNotOptimize(InputIniString("Machine100", "F40", false));
        CloseIni("Bench");
    }
}

BENCHMARK_F(IniFixture, OpenSetCloseWrites)(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        OpenIni(file_, false, false, "Bench");
        OutputIni(std::int16_t{1}, "Machine50", "F1");
        // The rising number gives this entry a new value on each pass, while the other two repeat
        // theirs.
        OutputIni(++round, "Machine1", "Runde");
        OutputIni(true, "Project", "Neu");
        CloseIni("Bench");
    }
}

}  // namespace

BENCHMARK_MAIN();
