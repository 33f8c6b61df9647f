// SPDX-License-Identifier: MIT
#pragma once
// The journal of changes: every value the page changes outside itself (a process variable,
// an ini entry, a database row such as a preset definition, the clock), and who logged in
// or out, with its old and new value, the access level and machine of the moment as the
// page reads them, the time of the run's clock and the panel's identity, so that the
// journals of several panels can be merged. It is an SQLite file (docs/runtime-services.md
// gives its table).
//
// The rows recorded while one event is handled (one OK, one editor closed, one received
// edit) are one transaction, committed off the page's thread once the event has been
// handled (journal_writer.h): the page never waits for the disk or for a reader.
//
// Recording never throws: a journal that cannot be written is reported through the given
// reporter, on the journal's thread (once per distinct failure, and again when it returns
// after a write succeeded); its rows are kept and tried again, and the change they
// describe stands.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/variant.h"
#include "host/services.h"
#include "runtime/core/end_of_turn.h"
#include "runtime/journal/journal_settings.h"

namespace velkaro::runtime {

class JournalWriter;

// One change as the observers describe it; the journal adds when, where and who.
struct Change {
    std::string kind;    // "variable", "ini", "definition", "row", "superseded", "clock", "access"
    std::string target;  // the variable, "FILE [Section] Key", the definition's setting, ...
    std::string before;  // "" when the value did not exist before
    std::string after;   // "" when the value is gone
    std::string source;  // "" for this panel, else the identity of the panel it came from
};

// A row of the journal as it is stored.
struct JournalRow {
    std::int64_t id = 0;
    std::string time, panel, level, machine, kind, target, before, after, source;
};

// The columns of a definition, in the order given ("Min", "Max", "Pass").
using DefinitionFields = std::vector<std::pair<std::string, Variant>>;

// A change of the definition of `setting` ("zeit_hh"), its fields before and after written
// as "Min 0, Max 23, Pass 2"; `source` "" for this panel, else the panel it came from.
Change definitionChange(const std::string& setting, const DefinitionFields& before,
                        const DefinitionFields& after, const std::string& source = {});

// What an operator did at the panel's door; an idle logout ends a login after the time
// without a touch, a lockout is the wait after too many refused logins.
enum class Access { Login, Logout, Refused, IdleLogout, Lockout };

// The row of a login, a logout, a refused login, an idle logout or a lockout of `user` at
// access level `level` (the level reached, left, asked for or held): kind "access", target
// the user, old value the event, new value the level. Never pass a secret: neither a
// password nor any part of one.
Change accessChange(Access what, const std::string& user, std::int16_t level);

class Journal {
  public:
    using Reporter = std::function<void(const Failure&)>;

    // The file is made when the first change comes. `clock` and `variables` (the page's
    // process-variable service, read for the access level and the machine) must outlive
    // the journal.
    Journal(std::string path, std::string panel, host::SystemClock& clock,
            host::VariableService& variables, Reporter report, JournalLimits limits = {});
    // Writes what was recorded (one last try), then stops.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Records the changes, with the time, level and machine of now, in the transaction of
    // the event being handled.
    void record(const std::vector<Change>& changes);
    void record(const Change& change) { record(std::vector{change}); }

    // While an Attribution lives, changes recorded without a source are attributed to
    // `source` (a definition received from another panel and written here).
    class Attribution {
      public:
        Attribution(Journal& journal, std::string source);
        ~Attribution();
        Attribution(const Attribution&) = delete;
        Attribution& operator=(const Attribution&) = delete;

      private:
        Journal& journal_;
        std::string previous_;
    };

    // Commits what was recorded and waits until it is written or a try at it failed; the
    // failures that came meanwhile are reported before it returns.
    void flush();

    // Every row with an id above `after`, oldest first, after a flush(). Throws Failure
    // when the file exists and cannot be read; a journal never written has no rows.
    std::vector<JournalRow> rows(std::int64_t after = 0);
    // The id of the newest row, 0 for none or a journal that cannot be read.
    std::int64_t lastId();
    const std::string& path() const { return path_; }
    const std::string& panel() const { return panel_; }

  private:
    void commitRecorded();
    void reportFailures();

    std::string path_;
    std::string panel_;
    host::SystemClock& clock_;
    host::VariableService& variables_;
    Reporter report_;
    std::string attribution_;
    std::vector<JournalRow> recorded_;  // this event's, not yet handed to the writer
    std::mutex failuresMutex_;
    std::vector<Failure> failures_;  // told by the writer, not yet reported
    EndOfTurn commit_;
    EndOfTurn reportLater_;
    std::unique_ptr<JournalWriter> writer_;
};

// The CSV (RFC 4180) header line and the line of one row, each with its CRLF.
std::string journalCsvHeader();
std::string journalCsvLine(const JournalRow& row);
// The rows as CSV: the header line, then one line per row.
std::string journalCsv(const std::vector<JournalRow>& rows);

// The panel's identity kept in `path`: its first line, or, when the file is missing or
// empty, a new identity (the host name and eight random hex digits) written there. Never
// fails: an identity that cannot be kept is still returned.
std::string panelIdentity(const std::string& path);

}  // namespace velkaro::runtime
