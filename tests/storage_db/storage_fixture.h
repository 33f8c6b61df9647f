// SPDX-License-Identifier: MIT
#pragma once
// What the database tests share: SQLite files built and read with the sqlite3 C API, and a
// temporary project directory with the real runtime over it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "app/hosting/component_environment.h"
#include "host/platform.h"

namespace velkaro::testing {

// Creates the SQLite file at `path` (and its directories) and runs `sql` on it.
void createDatabase(const std::filesystem::path& path, const std::string& sql);
// Runs `sql` on the existing SQLite file at `path`.
void execute(const std::filesystem::path& path, const std::string& sql);
// The rows of `sql` on the file at `path`, each cell as text ("NULL" for a null cell).
std::vector<std::vector<std::string>> query(const std::filesystem::path& path,
                                            const std::string& sql);

// Each test starts with an empty PresetDefTable and LanguageCatalogue and the real runtime in
// script mode over a project directory of its own, its services installed: the project
// service, files, profile reader and SqliteDatabases as the panel has them, message boxes
// and error reports recorded.
class StorageTest : public ::testing::Test {
  protected:
    StorageTest();
    ~StorageTest() override;

    std::filesystem::path projectDir() const { return dir_.path() / "project"; }
    // A file below the project directory ("/" separated relative name).
    std::filesystem::path projectFile(const std::string& relative) const {
        return projectDir() / relative;
    }
    // The reports received so far, then forgets them.
    std::vector<runtime::ErrorRecord> takeReports();
    // The numbers of the reports received so far, then forgets them.
    std::vector<double> takeReportNumbers();
    std::vector<std::string> takeMessages();

    TempDir dir_;
    app::ComponentEnvironment environment_{scriptRun(dir_.path())};
    host::PlatformScope scope_{environment_.services()};

  private:
    static runtime::EnvironmentOptions scriptRun(const std::filesystem::path& dir);
};

}  // namespace velkaro::testing
