// SPDX-License-Identifier: MIT
#pragma once
// A test fixture with the real runtime in script mode over a fresh temporary project
// directory: virtual time, recorded message boxes and error reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/hosting/component_environment.h"
#include "host/platform.h"
#include "temp_dir.h"

namespace velkaro::testing {

class RuntimeFixture : public ::testing::Test {
  protected:
    void SetUp() override { start(); }

    // (Re)creates the environment over the project directory (after files were added).
    void start() {
        scope_.reset();
        environment_.reset();
        runtime::EnvironmentOptions options;
        options.projectDir = project();
        options.stateDir = (dir_.path() / "state").string();
        options.mode = runtime::RunMode::Script;
        environment_ = std::make_unique<app::ComponentEnvironment>(options);
        scope_ = std::make_unique<host::PlatformScope>(environment_->services());
        // A bare project has no text catalogue; the report of that is not the test's.
        environment_->takeErrors();
    }

    void TearDown() override {
        scope_.reset();
        environment_.reset();
    }

    std::string project() const { return (dir_.path() / "project").string(); }

    // Writes a file below the project directory ("/" separated relative name).
    std::string writeProjectFile(const std::string& relative, const std::string& bytes) {
        return dir_.write("project/" + relative, bytes);
    }

    runtime::Environment& env() { return *environment_; }

  private:
    TempDir dir_;
    bool madeProject_ = std::filesystem::create_directories(dir_.path() / "project");
    std::unique_ptr<runtime::Environment> environment_;
    std::unique_ptr<host::PlatformScope> scope_;
};

}  // namespace velkaro::testing
