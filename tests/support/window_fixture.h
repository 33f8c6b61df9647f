// SPDX-License-Identifier: MIT
#pragma once
// A window run of the panel over a copy of the demo project at the engineer's level, for
// the window's tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/window/panel_window.h"
#include "demo_copy.h"
#include "host/platform.h"
#include "temp_dir.h"

namespace velkaro::testing {

class WindowFixture : public ::testing::Test {
  protected:
    // A window over a fresh copy of the demo project whose page is laid out for `width`,
    // the copy changed by `change` first. The window of an earlier call must be gone.
    std::unique_ptr<app::PanelWindow> open(
        int width, std::optional<app::WindowForm> form,
        const std::function<void(const std::filesystem::path& project)>& change = {}) {
        close();
        namespace fs = std::filesystem;
        fs::remove_all(dir_.path() / "project");
        copyDemoProjectAtEngineersLevel(dir_.path() / "project");
        if (change) change(dir_.path() / "project");
        runtime::EnvironmentOptions options;
        options.projectDir = (dir_.path() / "project").string();
        options.stateDir = (dir_.path() / "state").string();
        options.mode = runtime::RunMode::Window;
        environment_ = std::make_unique<runtime::Environment>(options);
        scope_ = std::make_unique<host::PlatformScope>(environment_->services());
        environment_->variables().write("parameter<.aufloesung>",
                                        Variant(static_cast<std::int16_t>(width)));
        return std::make_unique<app::PanelWindow>(*environment_, form);
    }

    // Ends the environment of the last open(); its window must be gone.
    void close() {
        scope_.reset();
        environment_.reset();
    }

    TempDir dir_;
    std::unique_ptr<runtime::Environment> environment_;
    std::unique_ptr<host::PlatformScope> scope_;
};

}  // namespace velkaro::testing
