// SPDX-License-Identifier: MIT
#include "runtime/journal/journal.h"

#include <sqlite3.h>
#include <unistd.h>

#include <random>

#include "runtime/core/file_system.h"
#include "runtime/core/local_time.h"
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

// A prepared statement, finalised when it goes.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

void execute(sqlite3* db, const char* sql, const std::string& path, const char* use) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw unusable(path, use, reason);
    }
}

std::string variableText(VariableStore& variables, const char* name) {
    if (!variables.contains(name)) return {};
    return printed(variables.read(name));
}

std::string column(sqlite3_stmt* row, int index) {
    const unsigned char* text = sqlite3_column_text(row, index);
    return text ? reinterpret_cast<const char*>(text) : "";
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

Journal::~Journal() {
    sqlite3_close(db_);
}

sqlite3* Journal::connection(const char* use) {
    if (db_) return db_;
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw unusable(path_, use, reason);
    }
    try {
        sqlite3_busy_timeout(db, 5000);
        // A change is on the disk when record() returns, whatever happens next.
        execute(db, "PRAGMA synchronous=FULL", path_, use);
        execute(db, kSchema, path_, use);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    db_ = db;
    return db_;
}

void Journal::write(const std::vector<Change>& changes) {
    sqlite3* db = connection(kWrite);
    const std::string time = formatMoment(clock_.now());
    const std::string level = variableText(variables_, kLevelVariable);
    const std::string machine = variableText(variables_, kMachineVariable);
    Statement insert;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO journal (time, panel, level, machine, kind, target,"
                           " old_value, new_value, source) VALUES (?,?,?,?,?,?,?,?,?)",
                           -1, &insert.handle, nullptr) != SQLITE_OK)
        throw unusable(path_, kWrite, sqlite3_errmsg(db));
    execute(db, "BEGIN IMMEDIATE", path_, kWrite);
    try {
        for (const Change& change : changes) {
            const std::string& source = change.source.empty() ? attribution_ : change.source;
            const std::string* values[] = {&time,          &panel_,       &level,
                                           &machine,       &change.kind,  &change.target,
                                           &change.before, &change.after, &source};
            sqlite3_reset(insert.handle);
            for (int i = 0; i < 9; ++i)
                sqlite3_bind_text(insert.handle, i + 1, values[i]->c_str(),
                                  static_cast<int>(values[i]->size()), SQLITE_TRANSIENT);
            if (sqlite3_step(insert.handle) != SQLITE_DONE)
                throw unusable(path_, kWrite, sqlite3_errmsg(db));
        }
        execute(db, "COMMIT", path_, kWrite);
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Journal::record(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    try {
        write(changes);
        lastFailure_.clear();
    } catch (const Failure& failure) {
        // A connection that failed is opened afresh next time: the cause may be mended.
        sqlite3_close(db_);
        db_ = nullptr;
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
    if (!db_ && access(path_.c_str(), F_OK) != 0) return rows;
    sqlite3* db = connection(kRead);
    Statement query;
    if (sqlite3_prepare_v2(db,
                           "SELECT id, time, panel, level, machine, kind, target, old_value,"
                           " new_value, source FROM journal WHERE id > ? ORDER BY id",
                           -1, &query.handle, nullptr) != SQLITE_OK)
        throw unusable(path_, kRead, sqlite3_errmsg(db));
    sqlite3_bind_int64(query.handle, 1, after);
    int rc;
    while ((rc = sqlite3_step(query.handle)) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int64(query.handle, 0), column(query.handle, 1),
                        column(query.handle, 2), column(query.handle, 3), column(query.handle, 4),
                        column(query.handle, 5), column(query.handle, 6), column(query.handle, 7),
                        column(query.handle, 8), column(query.handle, 9)});
    }
    if (rc != SQLITE_DONE) throw unusable(path_, kRead, sqlite3_errmsg(db));
    return rows;
}

std::int64_t Journal::lastId() {
    try {
        if (!db_ && access(path_.c_str(), F_OK) != 0) return 0;
        Statement query;
        if (sqlite3_prepare_v2(connection(kRead), "SELECT max(id) FROM journal", -1, &query.handle,
                               nullptr) != SQLITE_OK ||
            sqlite3_step(query.handle) != SQLITE_ROW)
            return 0;
        return sqlite3_column_int64(query.handle, 0);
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
