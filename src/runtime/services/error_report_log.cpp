/*
 * Hands error reports from component instances to one log, which keeps them in memory and appends
 * each to a text file. The component and its instances hold the log weakly, so they do not keep it
 * alive and reports fail once it is gone. They also share one counter on the heap, raised when an
 * instance is made and lowered when it closes.
 */
#include "runtime/services/error_report_log.h"

#include <algorithm>
#include <fstream>

#include "base/failure.h"
#include "base/variant.h"
#include "runtime/services/local_time.h"

namespace velkaro::runtime {

namespace {

std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

class ErrorReportInstance : public host::ErrorReport {
  public:
    ErrorReportInstance(std::weak_ptr<ErrorReportLog> log, std::shared_ptr<int> open)
        : log_(std::move(log)), open_(std::move(open)) {
        ++*open_;
    }
    ~ErrorReportInstance() override { close(); }

    void ErrMessage(double& Fehlernummer, std::string& Beschreibung, std::string& Fehlerquelle,
                    const std::string& Bericht, bool createdNow) override {
        // A closed instance and a vanished log both end as a null pointer here, so the caller gets
        // the same failure for either.
        std::shared_ptr<ErrorReportLog> log = closed_ ? nullptr : log_.lock();
        if (!log) throw failures::objectNotSet();
        log->record({Fehlernummer, Beschreibung, Fehlerquelle, Bericht, createdNow});
    }

    void CloseMe() override { close(); }

  private:
    void close() {
        // Lets CloseMe be followed by the destructor without lowering the count twice.
        if (closed_) return;
        closed_ = true;
        --*open_;
    }

    std::weak_ptr<ErrorReportLog> log_;
    std::shared_ptr<int> open_;
    bool closed_ = false;
};

}  // namespace

ErrorReportLog::ErrorReportLog(std::string path, host::SystemClock& clock)
    : path_(std::move(path)), clock_(clock) {}

void ErrorReportLog::record(const ErrorRecord& received) {
    ErrorRecord& report = all_.emplace_back(received);
    report.time = clock_.now();
    std::ofstream out(path_, std::ios::app);
    out << formatMoment(report.time) << " | " << formatNumber(report.number) << " | "
        << oneLine(report.description) << " | " << oneLine(report.source) << " | "
        << oneLine(report.report) << " | " << (report.first ? "true" : "false") << '\n';
    out.flush();
    // A failed open leaves the stream in error too, so this one test covers opening, writing and
    // flushing.
    if (!out) throw Failure(75, "Path/File access error: '" + path_ + "'");
}

std::vector<ErrorRecord> ErrorReportLog::take() {
    // With five reports kept and taken_ at 3, the fourth and fifth are returned and taken_ becomes
    // 5.
    std::vector<ErrorRecord> recent(all_.begin() + static_cast<std::ptrdiff_t>(taken_), all_.end());
    taken_ = all_.size();
    return recent;
}

ErrorReportComponent::ErrorReportComponent(std::weak_ptr<ErrorReportLog> log)
    : log_(std::move(log)) {}

std::unique_ptr<host::ErrorReport> ErrorReportComponent::create() {
    if (log_.expired()) throw failures::objectNotSet();
    return std::make_unique<ErrorReportInstance>(log_, open_);
}

}  // namespace velkaro::runtime
