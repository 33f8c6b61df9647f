// SPDX-License-Identifier: MIT
#include "runtime/core/sqlite_table.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string_view>
#include <tuple>

#include "base/text.h"
#include "runtime/core/sqlite_statement.h"

namespace velkaro::runtime::sqlite {

namespace {

// What identifies a file's contents without reading it: a change by any writer changes its
// size or modification time, or those of its write-ahead log.
struct FileState {
    // Device and inode help to tell a file that was put in another's place under the same path,
    // even where size and times agree.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0, walSize = 0;
    std::int64_t modified = 0, walModified = 0;
    // The default comparison takes in every field, so a field added here counts as a change
    // without further code.
    bool operator==(const FileState&) const = default;
};

// Seconds and nanoseconds join into one number, so that two writes within a second differ: 5 s and
// 20 ns give 5000000020.
std::int64_t nanoseconds(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// Whatever cannot be read stays zero, so a log that appears or vanishes alters the state as well.
FileState stateOf(const std::string& file) {
    FileState state;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        state.device = info.st_dev;
        state.inode = info.st_ino;
        state.size = info.st_size;
        state.modified = nanoseconds(info);
    }
    // In write-ahead mode a commit goes to this log first and can leave the main file untouched
    // until a checkpoint. info is used again, but its fields are read only after a successful
    // call.
    if (::stat((file + "-wal").c_str(), &info) == 0) {
        state.walSize = info.st_size;
        state.walModified = nanoseconds(info);
    }
    return state;
}

// The tables whose pages were found sound, with the state of their file at that moment.
class CheckedTables {
  public:
    // File and table form the key together, because a check covers one table and says nothing of
    // the others in the file.
    bool unchanged(const std::string& file, const std::string& table, const FileState& state) {
        const std::lock_guard<std::mutex> lock(mutex_);
        auto found = checked_.find({file, table});
        return found != checked_.end() && found->second == state;
    }
    void checked(const std::string& file, const std::string& table, const FileState& state) {
        const std::lock_guard<std::mutex> lock(mutex_);
        checked_[{file, table}] = state;
    }

  private:
    // Guards checked_, which all connections of the process share through checkedTables().
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, FileState> checked_;
};

CheckedTables& checkedTables() {
    static CheckedTables tables;
    return tables;
}

Failure noSuchTable(const std::string& table, const char* source) {
    return {3078,
            "The database engine cannot find the input table or query '" + table +
                "'. Make sure it exists and that its name is spelled correctly.",
            source};
}

Failure noRowIdentity(const std::string& table, const char* source) {
    return {3000,
            "The rows of table '" + table +
                "' cannot be told apart: its columns take the names rowid, _rowid_ and oid, "
                "or it has no row ids.",
            source};
}

}  // namespace

// The reference points into columns, so it holds only as long as this Table and its column list
// stay unchanged.
const std::string& Table::column(const std::string& wanted) const {
    for (const std::string& name : columns) {
        if (equalsIgnoringCase(name, wanted)) return name;
    }
    throw itemNotFound();
}

// Each step builds on the one before: the schema's spelling of the name, its quoted form, the
// columns read through that, and last an identity that none of the columns hides.
Table openTable(sqlite3* db, const std::string& named, const char* source) {
    Table table;
    {
        // The name is bound as a value and needs no quoting here. The block finalizes the lookup
        // before the next statement is prepared.
        Statement lookup = prepare(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
            source);
        sqlite3_bind_text(lookup.get(), 1, named.c_str(), -1, SQLITE_TRANSIENT);
        if (!step(db, lookup.get(), source)) throw noSuchTable(named, source);
        table.name = columnText(lookup.get(), 0);
    }
    table.quoted = quotedIdentifier(table.name);
    {
        // The statement is prepared but never stepped: the column names are known by then, and no
        // row is read.
        Statement all = prepare(db, "SELECT * FROM " + table.quoted, source);
        for (int i = 0; i < sqlite3_column_count(all.get()); ++i)
            table.columns.emplace_back(sqlite3_column_name(all.get(), i));
    }
    // A column called "RowID" would answer to rowid in place of the row's identity, so such a
    // table is addressed by _rowid_ instead.
    for (const char* identity : {"rowid", "_rowid_", "oid"}) {
        bool taken = false;
        for (const std::string& column : table.columns)
            taken |= equalsIgnoringCase(column, identity);
        if (!taken) {
            table.identity = identity;
            break;
        }
    }
    // A table WITHOUT ROWID has no column of that name either.
    if (table.identity.empty() ||
        sqlite3_table_column_metadata(db, "main", table.name.c_str(), table.identity.c_str(),
                                      nullptr, nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw noRowIdentity(table.name, source);
    return table;
}

// A damaged table can read as rows of empty cells without any error of SQLite's.
void checkPages(sqlite3* db, const Table& table, const char* source) {
    const char* name = sqlite3_db_filename(db, "main");
    const std::string file = name != nullptr ? name : "";
    // The state is taken before the check. A write during the check then leaves a stored state
    // that no longer matches, and the next call checks again; a state taken afterwards would pass
    // that write off as checked.
    const FileState before = stateOf(file);
    // A database without a file name has no state to compare, so it is checked on every call.
    if (!file.empty() && checkedTables().unchanged(file, table.name, before)) return;
    // A sound table gives the single row "ok"; any other row describes damage.
    Statement check = prepare(db, "PRAGMA quick_check(" + table.quoted + ")", source);
    while (step(db, check.get(), source)) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (line == nullptr || std::string_view(line) != "ok") throw damaged(db, source);
    }
    // Reached only when no row threw, so a damaged table is not remembered and is checked again
    // next time.
    if (!file.empty()) checkedTables().checked(file, table.name, before);
}

}  // namespace velkaro::runtime::sqlite
