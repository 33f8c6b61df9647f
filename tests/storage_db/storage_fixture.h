#pragma once
// What the database tests share: a temporary project directory, SQLite files built and read
// with the sqlite3 C API, and the host services the storage code reaches (the real
// SqliteDatabases, files and profile reader; recording message boxes and error reports).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "host/platform.h"
#include "runtime/file_system.h"
#include "runtime/profile_reader.h"
#include "runtime/sqlite_database.h"

namespace velkaro::testing {

// Creates the SQLite file at `path` (and its directories) and runs `sql` on it.
void createDatabase(const std::filesystem::path& path, const std::string& sql);
// Runs `sql` on the existing SQLite file at `path`.
void execute(const std::filesystem::path& path, const std::string& sql);
// The rows of `sql` on the file at `path`, each cell as text ("NULL" for a null cell).
std::vector<std::vector<std::string>> query(const std::filesystem::path& path,
                                            const std::string& sql);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// One report as the error-report component received it.
struct Report {
    double number = 0;
    std::string description;
    std::string source;
    std::string procedure;  // the report text after its last "###"
};

// Project names ("Program\Panvex.mdb") as paths below a directory.
class TestProject : public host::ProjectService {
  public:
    explicit TestProject(std::filesystem::path root) : root_(std::move(root)) {}
    std::string fullPath(const std::string& relativeName) override;
    bool accessProtection() override { return false; }

  private:
    std::filesystem::path root_;
};

class RecordingMessages : public host::MessageBoxes {
  public:
    void show(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

class RecordingErrorReports : public host::ErrorReportFactory {
  public:
    std::unique_ptr<host::ErrorReport> create() override;
    std::vector<Report> reports;
};

// Each test starts with an empty PresetDefTable and LanguageCatalogue, the services above
// installed, and a project directory of its own.
class StorageTest : public ::testing::Test {
  protected:
    StorageTest();
    ~StorageTest() override;

    std::filesystem::path projectFile(const std::string& relative) const {
        return dir_.path() / relative;
    }
    // The reports received so far, then forgets them.
    std::vector<Report> takeReports();
    // The numbers of the reports received so far, then forgets them.
    std::vector<double> takeReportNumbers();
    std::vector<std::string> takeMessages();

    host::Services services();

    TempDir dir_;
    TestProject project_{dir_.path()};
    RecordingMessages messages_;
    RecordingErrorReports errorReports_;
    runtime::PosixFileSystem files_;
    runtime::ProfileFileReader profiles_;
    runtime::SqliteDatabases databases_;
    std::optional<host::PlatformScope> scope_;
};

}  // namespace velkaro::testing
