// SPDX-License-Identifier: MIT
#include "runtime/journal/journal.h"

#include <unistd.h>

#include <random>

#include "runtime/core/file_system.h"
#include "runtime/core/local_time.h"
#include "runtime/core/sqlite_file.h"
#include "runtime/core/variable_store.h"

namespace velkaro::runtime {

namespace {

constexpr const char* kSource = "Velkaro.Journal";
constexpr const char* kLevelVariable = "Ch-1.intern<.passwort>";
constexpr const char* kMachineVariable = "Ch-1.intern<.aktuelle_maschine>";

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS journal ("
    " id INTEGER PRIMARY KEY,"
    " time TEXT NOT NULL, panel TEXT NOT NULL, level TEXT NOT NULL, machine TEXT NOT NULL,"
    " kind TEXT NOT NULL, target TEXT NOT NULL, old_value TEXT NOT NULL,"
    " new_value TEXT NOT NULL, source TEXT NOT NULL)";

// What the journal was asked to do when it failed.
constexpr const char* kWrite = "written";
constexpr const char* kRead = "read";

Failure unusable(const std::string& path, const char* use, const std::string& reason) {
    return {75, "The journal '" + path + "' can not be " + use + ": " + reason, kSource};
}

// SQLite's failure while the journal was `use`d, as the journal's own.
template <class Step>
auto journalling(const std::string& path, const char* use, Step step) {
    try {
        return step();
    } catch (const Failure& failure) {
        throw unusable(path, use, failure.description);
    }
}

std::string variableText(VariableStore& variables, const char* name) {
    if (!variables.contains(name)) return {};
    return printed(variables.read(name));
}

std::string csvField(const std::string& text) {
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

Journal::Journal(std::string path, std::string panel, host::SystemClock& clock,
                 VariableStore& variables, Reporter report)
    : path_(std::move(path)),
      panel_(std::move(panel)),
      clock_(clock),
      variables_(variables),
      report_(std::move(report)) {}

Journal::~Journal() = default;

sqlite3* Journal::connection(const char* use) {
    if (db_.handle) return db_.handle;
    const int rc = openSqliteFile(path_, SqliteAccess::Create, kSqliteBusyTimeoutMs, db_.handle);
    if (rc != SQLITE_OK) {
        const std::string reason = db_.handle ? sqlite3_errmsg(db_.handle) : sqlite3_errstr(rc);
        db_.close();
        throw unusable(path_, use, reason);
    }
    try {
        journalling(path_, use, [&] {
            // A change is on the disk when record() returns, whatever happens next.
            sqlite::execute(db_.handle, "PRAGMA synchronous=FULL", kSource);
            sqlite::execute(db_.handle, kSchema, kSource);
        });
    } catch (...) {
        db_.close();
        throw;
    }
    return db_.handle;
}

void Journal::write(const std::vector<Change>& changes) {
    sqlite3* db = connection(kWrite);
    const std::string time = formatMoment(clock_.now());
    const std::string level = variableText(variables_, kLevelVariable);
    const std::string machine = variableText(variables_, kMachineVariable);
    journalling(path_, kWrite, [&] {
        const sqlite::Statement insert =
            sqlite::prepare(db,
                            "INSERT INTO journal (time, panel, level, machine, kind, target,"
                            " old_value, new_value, source) VALUES (?,?,?,?,?,?,?,?,?)",
                            kSource);
        sqlite::execute(db, "BEGIN IMMEDIATE", kSource);
        try {
            for (const Change& change : changes) {
                const std::string& source = change.source.empty() ? attribution_ : change.source;
                const std::string* values[] = {&time,          &panel_,       &level,
                                               &machine,       &change.kind,  &change.target,
                                               &change.before, &change.after, &source};
                const sqlite::Reset reset(insert.get());
                for (int i = 0; i < 9; ++i)
                    sqlite3_bind_text(insert.get(), i + 1, values[i]->c_str(),
                                      static_cast<int>(values[i]->size()), SQLITE_TRANSIENT);
                sqlite::step(db, insert.get(), kSource);
            }
            sqlite::execute(db, "COMMIT", kSource);
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    });
}

void Journal::record(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    try {
        write(changes);
        lastFailure_.clear();
    } catch (const Failure& failure) {
        // A connection that failed is opened afresh next time: the cause may be mended.
        db_.close();
        if (failure.description == lastFailure_) return;
        lastFailure_ = failure.description;
        if (report_) report_(failure);
    }
}

Journal::Attribution::Attribution(Journal& journal, std::string source)
    : journal_(journal), previous_(std::exchange(journal.attribution_, std::move(source))) {}

Journal::Attribution::~Attribution() {
    journal_.attribution_ = std::move(previous_);
}

std::vector<JournalRow> Journal::rows(std::int64_t after) {
    std::vector<JournalRow> rows;
    if (!db_.handle && access(path_.c_str(), F_OK) != 0) return rows;
    sqlite3* db = connection(kRead);
    journalling(path_, kRead, [&] {
        const sqlite::Statement query =
            sqlite::prepare(db,
                            "SELECT id, time, panel, level, machine, kind, target, old_value,"
                            " new_value, source FROM journal WHERE id > ? ORDER BY id",
                            kSource);
        sqlite3_bind_int64(query.get(), 1, after);
        while (sqlite::step(db, query.get(), kSource)) {
            JournalRow& row = rows.emplace_back();
            row.id = sqlite3_column_int64(query.get(), 0);
            std::string* cells[] = {&row.time,   &row.panel,  &row.level, &row.machine, &row.kind,
                                    &row.target, &row.before, &row.after, &row.source};
            for (int i = 0; i < 9; ++i) *cells[i] = sqlite::columnText(query.get(), i + 1);
        }
    });
    return rows;
}

std::int64_t Journal::lastId() {
    try {
        if (!db_.handle && access(path_.c_str(), F_OK) != 0) return 0;
        sqlite3* db = connection(kRead);
        const sqlite::Statement query = sqlite::prepare(db, "SELECT max(id) FROM journal", kSource);
        return sqlite::step(db, query.get(), kSource) ? sqlite3_column_int64(query.get(), 0) : 0;
    } catch (const Failure&) {
        return 0;
    }
}

std::string journalCsv(const std::vector<JournalRow>& rows) {
    std::string csv = "id,time,panel,level,machine,kind,target,old_value,new_value,source\r\n";
    for (const JournalRow& row : rows) {
        csv += std::to_string(row.id);
        for (const std::string* field : {&row.time, &row.panel, &row.level, &row.machine, &row.kind,
                                         &row.target, &row.before, &row.after, &row.source})
            csv += "," + csvField(*field);
        csv += "\r\n";
    }
    return csv;
}

std::string panelIdentity(const std::string& path) {
    PosixFileSystem files;
    try {
        const std::string kept = files.readFile(path).value_or("");
        const std::string first = kept.substr(0, kept.find_first_of("\r\n"));
        if (!first.empty()) return first;
    } catch (const Failure&) {
        // An identity that cannot be read is made anew below.
    }
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    std::random_device random;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const std::string identity = std::string(*host ? host : "panel") + "-" + suffix;
    try {
        files.replaceFile(path, identity + "\n");
    } catch (const Failure&) {
        // The run goes on with an identity of its own.
    }
    return identity;
}

}  // namespace velkaro::runtime
