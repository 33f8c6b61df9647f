// SPDX-License-Identifier: MIT
#include "runtime/core/error_report_log.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "base/failure.h"
#include "base/variant.h"
#include "runtime/core/file_system.h"
#include "runtime/core/journal_stream.h"
#include "runtime/core/local_time.h"
#include "runtime/core/printable_text.h"

namespace velkaro::runtime {

namespace {

// Whatever a report's texts hold, they stay on one line of the log, the journal and a
// terminal.
ErrorRecord printable(ErrorRecord report) {
    // The list holds pointers, so each assignment changes the field of the by-value copy and the
    // caller's record stays as it was.
    for (std::string* text : {&report.description, &report.source, &report.report})
        *text = printableLine(*text);
    return report;
}

// Stands in for `realTime` when the constructor is given an empty function.
std::int64_t secondsNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Holds the log weakly, so an open instance does not keep the log alive, and shares the counter,
// so closing can still lower it after the factory is gone.
class ErrorReportInstance : public host::ErrorReport {
  public:
    ErrorReportInstance(std::weak_ptr<ErrorReportLog> log, std::shared_ptr<int> open)
        : log_(std::move(log)), open_(std::move(open)) {
        ++*open_;
    }
    ~ErrorReportInstance() override { close(); }

    void ErrMessage(double& Fehlernummer, std::string& Beschreibung, std::string& Fehlerquelle,
                    const std::string& Bericht, bool createdNow) override {
        // The locked pointer keeps the log alive until record() returns; a closed instance does
        // not even try to lock it.
        std::shared_ptr<ErrorReportLog> log = closed_ ? nullptr : log_.lock();
        if (!log) throw failures::objectNotSet();
        log->record({Fehlernummer, Beschreibung, Fehlerquelle, Bericht, createdNow});
    }

    void CloseMe() override { close(); }

  private:
    // CloseMe and the destructor both come here, and `closed_` lets the counter go down once per
    // instance.
    void close() {
        if (closed_) return;
        closed_ = true;
        --*open_;
    }

    std::weak_ptr<ErrorReportLog> log_;
    std::shared_ptr<int> open_;
    bool closed_ = false;
};

}  // namespace

ErrorReportLog::ErrorReportLog(std::string path, host::SystemClock& clock, LogEcho echo,
                               std::function<std::int64_t()> realTime, std::uintmax_t maxFileBytes)
    : path_(std::move(path)),
      clock_(clock),
      echo_(echo),
      realTime_(realTime ? std::move(realTime) : secondsNow),
      maxFileBytes_(maxFileBytes),
      journal_(echo == LogEcho::StandardError && standardErrorIsJournal()) {}

ErrorReportLog::~ErrorReportLog() = default;

void ErrorReportLog::record(const ErrorRecord& received) {
    // Trimming a whole block at once spares moving the records on every report. At 2000 kept, the
    // oldest 1000 go and the new one makes 1001. `taken_` shifts along: 1500 becomes 500, while
    // 300 becomes 0 and the 700 dropped untaken reports are no longer returned by take().
    if (kept_.size() == 2 * kKeptReports) {
        kept_.erase(kept_.begin(), kept_.begin() + kKeptReports);
        taken_ = taken_ > kKeptReports ? taken_ - kKeptReports : 0;
    }
    ErrorRecord& report = kept_.emplace_back(printable(received));
    report.time = clock_.now();
    // Observer and echo come before append(), which may throw, so a failing log file does not
    // silence them.
    if (observer_) observer_(report);
    const std::string line = formatMoment(localMoment(realTime_())) + " | " +
                             formatMoment(report.time) + " | " + formatNumber(report.number) +
                             " | " + report.description + " | " + report.source + " | " +
                             report.report + " | " + (report.first ? "true" : "false") + '\n';
    if (echo_ == LogEcho::StandardError) {
        // The priority goes to the echo only; the line in the file never carries it.
        std::cerr << (journal_ ? "<3>" : "") << line << std::flush;
    }
    append(line);
}

// The file is opened again for each report while it cannot be, so that one put right
// while the panel runs is written again.
void ErrorReportLog::append(const std::string& line) {
    if (!file_) file_ = std::make_unique<AppendingFile>(path_);
    // With a limit of 100 and 90 bytes in the file, a line of 10 still fits and one of 11 starts a
    // new file. An empty file takes a line of any length, since moving it aside would gain no
    // room.
    if (file_->size() > 0 && file_->size() + line.size() > maxFileBytes_) {
        // Dropped before the rename, so that if the rename fails the next report opens `path_`
        // afresh instead of using a stale handle.
        file_.reset();
        const std::string older = path_ + ".1";
        if (std::rename(path_.c_str(), older.c_str()) != 0)
            throw Failure(75, "Path/File access error: '" + older + "'");
        file_ = std::make_unique<AppendingFile>(path_);
    }
    file_->append(line);
}

std::vector<ErrorRecord> ErrorReportLog::take() {
    // Copies from the first untaken record on; the records stay in `kept_` for all(), and a second
    // call straight after returns an empty vector.
    std::vector<ErrorRecord> recent(kept_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                    kept_.end());
    taken_ = kept_.size();
    return recent;
}

ErrorReportComponent::ErrorReportComponent(std::weak_ptr<ErrorReportLog> log)
    : log_(std::move(log)) {}

std::unique_ptr<host::ErrorReport> ErrorReportComponent::create() {
    if (log_.expired()) throw failures::objectNotSet();
    return std::make_unique<ErrorReportInstance>(log_, open_);
}

}  // namespace velkaro::runtime
