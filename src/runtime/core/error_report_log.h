// SPDX-License-Identifier: MIT
#pragma once
// The HMI's error-report component as the runtime provides it: every report is appended as
// one line to a log file, echoed on standard error where the run asks for it, and kept in
// memory for the automation and the window's error view.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/error_report.h"
#include "host/services.h"
#include "runtime/core/file_system.h"

namespace velkaro::runtime {

// One error report as the error-report component received it.
struct ErrorRecord {
    double number = 0;
    std::string description;
    std::string source;
    std::string report;
    bool first = false;   // the component was created for this report
    host::DateTime time;  // the run's clock when the log received it (set by record())
};

// Where a log echoes its lines besides its file: nowhere, or standard error (one line per
// report, with the syslog priority "<3>" in front when standard error is the journal).
enum class LogEcho { None, StandardError };

// The reports of one run, their texts made printable lines (printable_text.h) as they are
// received. Each is appended to the log file as
// "REAL TIME | RUN'S TIME | NUMBER | DESCRIPTION | SOURCE | REPORT | FIRST" (both times
// "YYYY-MM-DD hh:mm:ss", the first the machine's real local time, the second the run's
// clock, which may be simulated), written at once. When the file would grow past `maxFileBytes` it
// becomes "<path>.1" (replacing an older one) and a new file begins. Memory holds only the most
// recent reports: at least kKeptReports, never more than twice that many.
class ErrorReportLog {
  public:
    static constexpr std::size_t kKeptReports = 1000;
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;

    // `clock` must outlive the log. `realTime` gives the machine's time in seconds since
    // the epoch. The log file is a normal file only: a FIFO, a device or a directory at
    // `path` is never opened (never waited on) and each report's write to it fails.
    ErrorReportLog(std::string path, host::SystemClock& clock, LogEcho echo = LogEcho::None,
                   std::function<std::int64_t()> realTime = {},
                   std::uintmax_t maxFileBytes = kMaxFileBytes);
    ~ErrorReportLog();
    ErrorReportLog(const ErrorReportLog&) = delete;
    ErrorReportLog& operator=(const ErrorReportLog&) = delete;

    // Keeps the report with the time of receipt, echoes it and appends its line. Throws
    // Failure 75 (or the file's own failure) naming the log file when the line cannot be
    // written; the report is kept and echoed all the same.
    void record(const ErrorRecord& report);
    // `observer` hears each report as it is kept, before its line is written.
    void setObserver(std::function<void(const ErrorRecord&)> observer) {
        observer_ = std::move(observer);
    }
    // Reports recorded since the last call (those still kept).
    std::vector<ErrorRecord> take();
    // The most recent reports of the run, in order.
    const std::vector<ErrorRecord>& all() const { return kept_; }
    const std::string& path() const { return path_; }

  private:
    void append(const std::string& line);

    std::string path_;
    host::SystemClock& clock_;
    LogEcho echo_;
    std::function<std::int64_t()> realTime_;
    std::uintmax_t maxFileBytes_;
    bool journal_;                         // standard error is the journal
    std::unique_ptr<AppendingFile> file_;  // opened by the first report
    std::vector<ErrorRecord> kept_;
    std::size_t taken_ = 0;  // of kept_, the first taken_ were taken
    std::function<void(const ErrorRecord&)> observer_;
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
