// SPDX-License-Identifier: MIT
// CloseIni killed at random moments: the file is always the old one or the new one, byte for
// byte, and the next write clears what the killed writers left.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/random_kills.h"
#include "ini_host.h"
#include "runtime/core/file_system.h"
#include "storage/ini_model.h"

namespace velkaro {
namespace {

using testing::IniTestHost;

// A presets file of 200 sections of 10 entries, one value differing between old and new.
std::string presets(const std::string& value) {
    std::string text = "; presets\r\n";
    for (int s = 1; s <= 200; ++s) {
        text += "[Machine" + std::to_string(s) + "]\r\n";
        for (int e = 1; e <= 10; ++e)
            text += "Key" + std::to_string(e) + "=" + (s == 100 && e == 5 ? value : "x") + "\r\n";
    }
    return text;
}

TEST(IniCrashTest, AWriteKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    IniTestHost host;
    const std::string path = host.file("Presets.ini");
    const std::string old = presets("old"), written = presets("new");
    const testing::KillCount count = testing::killAtRandomMoments(
        testing::crashKills(24), [&] { runtime::PosixFileSystem().replaceFile(path, old); },
        [&] {
            OpenIni(path, false, false, "Crash");
            OutputIni("new", "Machine100", "Key5");
            CloseIni("Crash");
        },
        [&](int round) {
            const std::string now = testing::readFile(path);
            EXPECT_TRUE(now == old || now == written)
                << "round " << round << ": " << now.size() << " bytes";
        });
    ::testing::Test::RecordProperty("killed", count.killed);
    ::testing::Test::RecordProperty("finished", count.finished);

    // The next write removes the temporary files of the killed writers.
    runtime::PosixFileSystem().replaceFile(path, old);
    for (const auto& entry : std::filesystem::directory_iterator(host.file("")))
        EXPECT_EQ(entry.path().filename(), "Presets.ini");
}

}  // namespace
}  // namespace velkaro
