// SPDX-License-Identifier: MIT
#pragma once
// The host for the ini tests: the runtime in script mode over a project in a temporary
// directory (the real project service, file system, profile reader and error-report
// component; message boxes recorded instead of waiting for OK).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "app/hosting/component_environment.h"
#include "common/err_message.h"
#include "host/platform.h"
#include "storage/ini_model.h"

namespace velkaro::testing {

// Installs the runtime's services for one test, with the ini model empty; afterwards
// releases the error-report component and empties the model, so that nothing reaches the
// next test.
class IniTestHost {
  public:
    IniTestHost() {
        resetIniModel();
        // A bare project has no text catalogue; the report of that is not the test's.
        environment_.takeErrors();
    }
    ~IniTestHost() {
        FehlerMelderSchliessen(CloseFailures::Ignore, "");
        resetIniModel();
    }
    IniTestHost(const IniTestHost&) = delete;
    IniTestHost& operator=(const IniTestHost&) = delete;

    // A file directly in the project directory, by its full path.
    std::string file(const std::string& name) const { return (project_ / name).string(); }
    // The full path of a project-relative Windows name, as the project service gives it.
    std::string fullPath(const std::string& relativeName) {
        return environment_.fullPath(relativeName);
    }

    // Files reached through `files` instead of the runtime's, for the rest of the test.
    void useFiles(host::FileSystem& files) { host::platform().services.files = &files; }
    // The runtime's own file system.
    host::FileSystem& realFiles() { return *environment_.services().files; }

    // Every error report of the test so far.
    const std::vector<runtime::ErrorRecord>& errors() {
        for (runtime::ErrorRecord& record : environment_.takeErrors()) {
            errors_.push_back(std::move(record));
        }
        return errors_;
    }
    // The message boxes shown since the start or the last clearMessages().
    const std::vector<std::string>& messages() {
        for (std::string& text : environment_.takeMessages()) messages_.push_back(std::move(text));
        return messages_;
    }
    void clearErrors() {
        environment_.takeErrors();
        errors_.clear();
    }
    void clearMessages() {
        environment_.takeMessages();
        messages_.clear();
    }

    // The procedure name that a report ends with.
    static std::string procedureOf(const runtime::ErrorRecord& record) {
        return record.report.substr(record.report.rfind("###") + 3);
    }

  private:
    static runtime::EnvironmentOptions options(const std::filesystem::path& root) {
        std::filesystem::create_directories(root / "project");
        runtime::EnvironmentOptions options;
        options.projectDir = (root / "project").string();
        options.stateDir = (root / "state").string();
        options.mode = runtime::RunMode::Script;
        return options;
    }

    TempDir directory_;
    app::ComponentEnvironment environment_{options(directory_.path())};
    std::filesystem::path project_ = environment_.options().projectDir;
    host::PlatformScope scope_{environment_.services()};
    std::vector<runtime::ErrorRecord> errors_;
    std::vector<std::string> messages_;
};

}  // namespace velkaro::testing
