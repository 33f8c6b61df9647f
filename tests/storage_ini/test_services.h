#pragma once
// The host for the ini tests: the real file system and profile reader, a project in a
// temporary directory, message boxes and error reports that are recorded instead of shown.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/err_message.h"
#include "host/platform.h"
#include "runtime/file_system.h"
#include "runtime/profile_reader.h"
#include "storage/ini_model.h"

namespace velkaro::testing {

// A fresh directory below the system's temporary directory, removed with its content.
class TemporaryDirectory {
  public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-ini-XXXXXX");
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryDirectory() { std::filesystem::remove_all(path_); }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordedMessages : public host::MessageBoxes {
  public:
    void show(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Project-relative Windows names ("Parameter\Program.ini") below `directory`.
class TemporaryProject : public host::ProjectService {
  public:
    explicit TemporaryProject(std::string directory) : directory_(std::move(directory)) {}
    std::string fullPath(const std::string& relativeName) override {
        if (relativeName.empty()) return directory_;
        std::string name = relativeName;
        for (char& c : name) {
            if (c == '\\') c = '/';
        }
        return directory_ + "/" + name;
    }
    bool accessProtection() override { return false; }

  private:
    std::string directory_;
};

struct ErrorRecord {
    double number = 0;
    std::string description;
    std::string source;
    std::string report;
};

class RecordedErrorReports : public host::ErrorReportFactory {
  public:
    std::unique_ptr<host::ErrorReport> create() override {
        return std::make_unique<Report>(records_);
    }
    const std::vector<ErrorRecord>& records() const { return *records_; }

  private:
    using Records = std::shared_ptr<std::vector<ErrorRecord>>;
    class Report : public host::ErrorReport {
      public:
        explicit Report(Records records) : records_(std::move(records)) {}
        void ErrMessage(double& number, std::string& description, std::string& source,
                        const std::string& report, bool) override {
            records_->push_back({number, description, source, report});
        }
        void CloseMe() override {}

      private:
        Records records_;
    };
    Records records_ = std::make_shared<std::vector<ErrorRecord>>();
};

// Installs the services for one test, with the ini model empty; afterwards releases the
// error-report component and empties the model, so that nothing reaches the next test.
class IniTestHost {
  public:
    IniTestHost() { resetIniModel(); }
    ~IniTestHost() {
        FehlerMelderSchliessen(CloseFailures::Ignore, "");
        resetIniModel();
    }

    // Files reached through `files` instead of the real file system, for the rest of the test.
    void useFiles(host::FileSystem& files) { host::platform().services.files = &files; }

    const std::vector<ErrorRecord>& errors() const { return errorReports.records(); }
    // The procedure name that a report ends with.
    static std::string procedureOf(const ErrorRecord& record) {
        return record.report.substr(record.report.rfind("###") + 3);
    }

    TemporaryDirectory directory;
    RecordedMessages messages;
    TemporaryProject project{directory.path()};
    RecordedErrorReports errorReports;
    runtime::PosixFileSystem files;
    runtime::ProfileFileReader profiles;

  private:
    host::PlatformScope scope_{{.project = &project,
                                .messages = &messages,
                                .files = &files,
                                .profiles = &profiles,
                                .errorReports = &errorReports}};
};

}  // namespace velkaro::testing
