// SPDX-License-Identifier: MIT
#include "runtime/journal/journal.h"

#include <unistd.h>

#include <random>

#include "runtime/core/file_system.h"
#include "runtime/core/local_time.h"
#include "runtime/journal/journal_reader.h"
#include "runtime/journal/journal_writer.h"

namespace velkaro::runtime {

namespace {

// Stamps changes with the time, panel, level and machine, and hands the rows of one event to the
// writer as one batch. record() fills recorded_, and commitRecorded(), requested through commit_,
// moves that list on. Failures come back through the writer's callback into failures_, which
// failuresMutex_ guards, and reportFailures() passes them to the reporter. The reads flush first,
// so they see what was just recorded. The remaining functions turn rows into CSV and keep the
// panel's identity.
constexpr const char* kLevelVariable = "Ch-1.intern<.passwort>";
constexpr const char* kMachineVariable = "Ch-1.intern<.aktuelle_maschine>";

// A variable as the page reads it; "" when it cannot be read.
std::string variableText(host::VariableService& variables, const char* name) {
    // A failed read leaves the level or machine empty instead of throwing, so the change itself is
    // still recorded.
    try {
        return printed(variables.read(name));
    } catch (const Failure&) {
        return {};
    }
}

std::string csvField(const std::string& text) {
    // Only a comma, a quote or a line break makes quoting necessary; a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

std::string fieldsText(const DefinitionFields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (!text.empty()) text += ", ";
        text += name + " " + printed(value);
    }
    return text;
}

}  // namespace

Change definitionChange(const std::string& setting, const DefinitionFields& before,
                        const DefinitionFields& after, const std::string& source) {
    return {"definition", setting, fieldsText(before), fieldsText(after), source};
}

Change accessChange(Access what, const std::string& user, std::int16_t level) {
    const char* event = what == Access::Login        ? "login"
                        : what == Access::Logout     ? "logout"
                        : what == Access::Refused    ? "refused"
                        : what == Access::IdleLogout ? "idle logout"
                                                     : "lockout";
    return {"access", user, event, std::to_string(level), ""};
}

Journal::Journal(std::string path, std::string panel, host::SystemClock& clock,
                 host::VariableService& variables, Reporter report, JournalLimits limits)
    : path_(std::move(path)),
      panel_(std::move(panel)),
      clock_(clock),
      variables_(variables),
      report_(std::move(report)),
      commit_([this] { commitRecorded(); }),
      reportLater_([this] { reportFailures(); }),
      writer_(std::make_unique<JournalWriter>(path_, limits, [this](const Failure& failure) {
          {
              // The callback only stores the failure and requests a report; the reporter itself
              // runs from reportFailures().
              const std::lock_guard lock(failuresMutex_);
              failures_.push_back(failure);
          }
          reportLater_.request();
      })) {}

Journal::~Journal() {
    // Rows still waiting go to the writer before it is destroyed, and it ends here while the mutex
    // and the failure list its callback uses still exist.
    commitRecorded();
    writer_.reset();
}

void Journal::record(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    // Read once for the whole batch, so that its rows agree on time, level and machine.
    const std::string time = formatMoment(clock_.now());
    const std::string level = variableText(variables_, kLevelVariable);
    const std::string machine = variableText(variables_, kMachineVariable);
    for (const Change& change : changes) {
        // The source is settled now, not at the commit, because the Attribution in force may have
        // ended by then. The id is 0 as the row is not stored yet.
        recorded_.push_back({0, time, panel_, level, machine, change.kind, change.target,
                             change.before, change.after,
                             change.source.empty() ? attribution_ : change.source});
    }
    commit_.request();
}

void Journal::commitRecorded() {
    if (recorded_.empty()) return;
    // The exchange leaves recorded_ empty, so a second call before the next record() does nothing.
    writer_->write(std::exchange(recorded_, {}));
}

void Journal::reportFailures() {
    std::vector<Failure> failures;
    {
        // The list is swapped out under the lock and reported after it, so a slow reporter never
        // holds up the writer's callback.
        const std::lock_guard lock(failuresMutex_);
        failures.swap(failures_);
    }
    if (report_)
        for (const Failure& failure : failures) report_(failure);
}

void Journal::flush() {
    // The order matters: rows must reach the writer before settle() waits for it, and only then
    // are the failures of that try there to report.
    commit_.now();
    commitRecorded();
    writer_->settle();
    reportLater_.now();
    reportFailures();
}

Journal::Attribution::Attribution(Journal& journal, std::string source)
    : journal_(journal), previous_(std::exchange(journal.attribution_, std::move(source))) {}

Journal::Attribution::~Attribution() {
    journal_.attribution_ = std::move(previous_);
}

std::vector<JournalRow> Journal::rows(std::int64_t after) {
    flush();
    std::vector<JournalRow> rows;
    JournalReader(path_).forEach({}, after, [&](const JournalRow& row) {
        rows.push_back(row);
        return true;
    });
    return rows;
}

std::int64_t Journal::lastId() {
    try {
        flush();
        return JournalReader(path_).lastId();
    } catch (const Failure&) {
        return 0;
    }
}

std::string journalCsvHeader() {
    return "id,time,panel,level,machine,kind,target,old_value,new_value,source\r\n";
}

std::string journalCsvLine(const JournalRow& row) {
    std::string line = std::to_string(row.id);
    for (const std::string* field : {&row.time, &row.panel, &row.level, &row.machine, &row.kind,
                                     &row.target, &row.before, &row.after, &row.source})
        line += "," + csvField(*field);
    return line + "\r\n";
}

std::string journalCsv(const std::vector<JournalRow>& rows) {
    std::string csv = journalCsvHeader();
    for (const JournalRow& row : rows) csv += journalCsvLine(row);
    return csv;
}

std::string panelIdentity(const std::string& path) {
    PosixFileSystem files;
    try {
        const std::string kept = files.readFile(path).value_or("");
        // Cuts at the first CR or LF, so "press-3\r\n" gives "press-3"; a missing file reads as ""
        // and falls through to a new identity.
        std::string first = kept.substr(0, kept.find_first_of("\r\n"));
        if (!first.empty()) return first;
    } catch (const Failure&) {
        // An identity that cannot be read is made anew below.
    }
    char host[256] = {};
    // One byte less than the buffer keeps the last zero, so the name stays terminated even when it
    // is cut off.
    gethostname(host, sizeof host - 1);
    std::random_device random;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    std::string identity = std::string(*host ? host : "panel") + "-" + suffix;
    try {
        files.replaceFile(path, identity + "\n");
    } catch (const Failure&) {
        // The run goes on with an identity of its own.
    }
    return identity;
}

}  // namespace velkaro::runtime
