#pragma once
// The HMI's error-report component as the runtime provides it: every report is appended as
// one line to a log file and kept for the automation and the window's error view.

#include <memory>
#include <string>
#include <vector>

#include "host/error_report.h"
#include "host/services.h"

namespace velkaro::runtime {

// One error report as the error-report component received it.
struct ErrorRecord {
    double number = 0;
    std::string description;
    std::string source;
    std::string report;
    bool first = false;   // the component was created for this report
    host::DateTime time;  // when the log received it (set by record())
};

// The reports of one run. Each is appended to the log file as
// "YYYY-MM-DD hh:mm:ss | NUMBER | DESCRIPTION | SOURCE | REPORT | FIRST" (the time from
// `clock`, line breaks inside a value turned into blanks) and flushed at once.
class ErrorReportLog {
  public:
    // `clock` must outlive the log.
    ErrorReportLog(std::string path, host::SystemClock& clock);

    // Keeps the report with the time of receipt, then appends its line. Throws Failure 75 when the
    // line cannot be written (the report is kept all the same).
    void record(const ErrorRecord& report);
    // Reports recorded since the last call.
    std::vector<ErrorRecord> take();
    // Every report of the run.
    const std::vector<ErrorRecord>& all() const { return all_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    host::SystemClock& clock_;
    std::vector<ErrorRecord> all_;
    std::size_t taken_ = 0;
};

// Creates instances of the component that forward to a log. An instance released by
// CloseMe, or outliving the log, refuses further reports (Failure 91).
class ErrorReportComponent : public host::ErrorReportFactory {
  public:
    explicit ErrorReportComponent(std::weak_ptr<ErrorReportLog> log);
    std::unique_ptr<host::ErrorReport> create() override;
    // The number of instances created and not yet closed.
    int openInstances() const { return *open_; }

  private:
    std::weak_ptr<ErrorReportLog> log_;
    std::shared_ptr<int> open_ = std::make_shared<int>(0);
};

}  // namespace velkaro::runtime
