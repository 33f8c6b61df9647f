// SPDX-License-Identifier: MIT
#include "runtime/journal/journal_reader.h"

#include <unistd.h>

#include "runtime/core/sqlite_file.h"
#include "runtime/journal/journal.h"

namespace velkaro::runtime {

namespace {

// Reads the journal through a connection of its own, opened once by the constructor and left
// without a handle when the file does not exist, in which case the reads return nothing. ids(),
// rows() and forEach() build their statement with query(), which binds the filter's values first
// and tells them where their own parameters begin. Reads run inside reading(), which turns a
// Failure into one that names the file.
constexpr const char* kSource = "Velkaro.Journal";
constexpr const char* kColumns =
    "id, time, panel, level, machine, kind, target, old_value, new_value, source";

Failure unreadable(const std::string& path, const std::string& reason) {
    return {75, "The journal '" + path + "' can not be read: " + reason, kSource};
}

JournalRow rowOf(sqlite3_stmt* statement) {
    JournalRow row;
    row.id = sqlite3_column_int64(statement, 0);
    std::string* cells[] = {&row.time,   &row.panel,  &row.level, &row.machine, &row.kind,
                            &row.target, &row.before, &row.after, &row.source};
    // Columns 1 to 9 are filled by position, so `cells` must keep the order of kColumns; column 0
    // is the id.
    for (int i = 0; i < 9; ++i) *cells[i] = sqlite::columnText(statement, i + 1);
    return row;
}

template <class Read>
auto reading(const std::string& path, Read read) {
    try {
        return read();
    } catch (const Failure& failure) {
        // Only the description of the first failure is kept; callers see number 75 whatever its
        // own number was.
        throw unreadable(path, failure.description);
    }
}

}  // namespace

JournalReader::JournalReader(std::string path) : path_(std::move(path)) {
    // Checked before opening, so that a missing file stays missing and db_.handle stays null,
    // which each read tests first.
    if (::access(path_.c_str(), F_OK) != 0) return;
    const int rc = openSqliteFile(path_, SqliteAccess::ReadWrite, kSqliteBusyTimeoutMs, db_.handle);
    if (rc != SQLITE_OK) {
        // The message belongs to the connection and must be copied before close(); without a
        // handle only the result code can be put into words.
        const std::string reason = db_.handle ? sqlite3_errmsg(db_.handle) : sqlite3_errstr(rc);
        db_.close();
        throw unreadable(path_, reason);
    }
}

sqlite::Statement JournalReader::query(const std::string& select, const JournalFilter& filter,
                                       const std::string& rest, int& next) {
    // "WHERE 1" is true for each row, so every condition can begin with AND, whether or not
    // another precedes it.
    std::string sql = select + " FROM journal WHERE 1";
    std::vector<const std::string*> bound;
    auto condition = [&](const std::string& value, const char* test) {
        // An empty field adds neither a condition nor a parameter, which keeps the placeholders
        // and `bound` in step.
        if (value.empty()) return;
        sql += std::string(" AND ") + test;
        bound.push_back(&value);
    };
    condition(filter.kind, "kind = ?");
    // instr() takes % and _ as plain characters, which LIKE would treat as wildcards.
    condition(filter.target, "instr(target, ?) > 0");
    condition(filter.panel, "panel = ?");
    // Times compare as text, which follows their order in time because the year comes first and
    // each part has a fixed width.
    condition(filter.from, "time >= ?");
    condition(filter.to, "time <= ?");
    sqlite::Statement statement = sqlite::prepare(db_.handle, sql + " " + rest, kSource);
    next = 1;
    // With only kind and panel set, they take parameters 1 and 2 and `next` ends at 3.
    // SQLITE_TRANSIENT makes SQLite copy each text, so the statement does not depend on the
    // filter's lifetime.
    for (const std::string* value : bound)
        sqlite3_bind_text(statement.get(), next++, value->c_str(), -1, SQLITE_TRANSIENT);
    return statement;
}

std::vector<std::int64_t> JournalReader::ids(const JournalFilter& filter, std::int64_t before,
                                             int count) {
    std::vector<std::int64_t> ids;
    if (!db_.handle) return ids;
    return reading(path_, [&] {
        int next = 0;
        const sqlite::Statement found =
            query("SELECT id", filter, "AND (? = 0 OR id < ?) ORDER BY id DESC LIMIT ?", next);
        // `before` is bound twice: as 0 it makes the first test true and lifts the bound. With ids
        // 1 to 10, `before` 8 and `count` 3 give 7, 6, 5.
        sqlite3_bind_int64(found.get(), next, before);
        sqlite3_bind_int64(found.get(), next + 1, before);
        sqlite3_bind_int(found.get(), next + 2, count);
        while (sqlite::step(db_.handle, found.get(), kSource))
            ids.push_back(sqlite3_column_int64(found.get(), 0));
        return ids;
    });
}

std::vector<JournalRow> JournalReader::rows(const JournalFilter& filter, std::int64_t oldest,
                                            std::int64_t newest) {
    std::vector<JournalRow> rows;
    if (!db_.handle) return rows;
    return reading(path_, [&] {
        int next = 0;
        const sqlite::Statement found = query(std::string("SELECT ") + kColumns, filter,
                                              "AND id BETWEEN ? AND ? ORDER BY id DESC", next);
        // BETWEEN includes both ends, so `oldest` and `newest` are themselves returned if the
        // filter takes them.
        sqlite3_bind_int64(found.get(), next, oldest);
        sqlite3_bind_int64(found.get(), next + 1, newest);
        while (sqlite::step(db_.handle, found.get(), kSource)) rows.push_back(rowOf(found.get()));
        return rows;
    });
}

void JournalReader::forEach(const JournalFilter& filter, std::int64_t after,
                            const std::function<bool(const JournalRow&)>& each) {
    if (!db_.handle) return;
    reading(path_, [&] {
        int next = 0;
        const sqlite::Statement found =
            query(std::string("SELECT ") + kColumns, filter, "AND id > ? ORDER BY id", next);
        sqlite3_bind_int64(found.get(), next, after);
        // Rows are handed over one at a time and never collected here, so a long journal needs
        // little memory.
        while (sqlite::step(db_.handle, found.get(), kSource))
            if (!each(rowOf(found.get()))) break;
        return 0;
    });
}

std::int64_t JournalReader::lastId() {
    if (!db_.handle) return 0;
    return reading(path_, [&] {
        const sqlite::Statement last =
            sqlite::prepare(db_.handle, "SELECT max(id) FROM journal", kSource);
        // max(id) over an empty table still yields one row, holding NULL, which reads as 0.
        return sqlite::step(db_.handle, last.get(), kSource)
                   ? static_cast<std::int64_t>(sqlite3_column_int64(last.get(), 0))
                   : std::int64_t{0};
    });
}

}  // namespace velkaro::runtime
