// SPDX-License-Identifier: MIT
#pragma once
// The journal of changes: every value the page changes outside itself (a process variable,
// an ini entry, a database row such as a preset definition), with its old and new value,
// the access level and machine of the moment, the time of the run's clock and the panel's
// identity, so that the journals of several panels can be merged. It is an SQLite file
// (docs/runtime-services.md gives its table); each change is committed as it is recorded.
//
// Recording never throws: a journal that cannot be written is reported through the given
// reporter (once, until a write succeeds again) and the change it describes stands.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/variant.h"
#include "host/services.h"
#include "runtime/core/sqlite_statement.h"

namespace velkaro::runtime {

class VariableStore;

// One change as the observers describe it; the journal adds when, where and who.
struct Change {
    std::string kind;    // "variable", "ini", "definition", "row" or "superseded"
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

class Journal {
  public:
    using Reporter = std::function<void(const Failure&)>;

    // The file is made when the first change comes. `clock` and `variables` (read for
    // the access level and the machine) must outlive the journal.
    Journal(std::string path, std::string panel, host::SystemClock& clock, VariableStore& variables,
            Reporter report);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Records the changes in one transaction.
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

    // Every row with an id above `after`, oldest first. Throws Failure when the file exists
    // and cannot be read; a journal never written has no rows.
    std::vector<JournalRow> rows(std::int64_t after = 0);
    // The id of the newest row, 0 for none or a journal that cannot be read.
    std::int64_t lastId();
    const std::string& path() const { return path_; }
    const std::string& panel() const { return panel_; }

  private:
    // The open connection, opened (and the table made) when there is none; `use` names
    // what failed in the Failure it throws.
    sqlite3* connection(const char* use);
    void write(const std::vector<Change>& changes);

    std::string path_;
    std::string panel_;
    host::SystemClock& clock_;
    VariableStore& variables_;
    Reporter report_;
    std::string attribution_;
    std::string lastFailure_;  // the failure reported last, until a write succeeds
    sqlite::Connection db_;
};

// The rows as CSV (RFC 4180): a header line, then one line per row, CRLF line ends.
std::string journalCsv(const std::vector<JournalRow>& rows);

// The panel's identity kept in `path`: its first line, or, when the file is missing or
// empty, a new identity (the host name and eight random hex digits) written there. Never
// fails: an identity that cannot be kept is still returned.
std::string panelIdentity(const std::string& path);

}  // namespace velkaro::runtime
