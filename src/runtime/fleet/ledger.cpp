// SPDX-License-Identifier: MIT
#include "runtime/fleet/ledger.h"

#include <cstdio>
#include <random>
#include <stdexcept>

#include "runtime/core/file_system.h"
#include "runtime/core/sqlite_file.h"
#include "runtime/core/sqlite_statement.h"

namespace velkaro::runtime::fleet {

namespace {

// Keeps for each setting the winning edit, the panel's own edit with its pending mark, and the
// newest version seen from each panel, in memory and in a SQLite file. The constructor reads the
// whole file, starting a new one if it is damaged, and shows every stored version to the clock.
// From then on lookups use memory alone; change() and see() alter it and note what they touched.
// Nothing reaches the disk until save() writes the noted rows in one transaction. With an empty
// path there is no store and the ledger lives in memory only.
constexpr const char* kSource = "Velkaro.Fleet";

// Runs on every open, hence IF NOT EXISTS. The primary keys are what the inserts' ON CONFLICT
// clauses rely on to replace a row instead of adding a second one.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS definitions ("
    " var_name TEXT NOT NULL, var_offset INTEGER NOT NULL, winner TEXT, own TEXT,"
    " pending INTEGER NOT NULL, PRIMARY KEY (var_name, var_offset));"
    "CREATE TABLE IF NOT EXISTS seen ("
    " var_name TEXT NOT NULL, var_offset INTEGER NOT NULL, panel TEXT NOT NULL,"
    " wall INTEGER NOT NULL, counter INTEGER NOT NULL,"
    " PRIMARY KEY (var_name, var_offset, panel));"
    "CREATE TABLE IF NOT EXISTS panel (token TEXT NOT NULL)";

// Two 32-bit draws fill the upper and lower half of 64 bits, written as 16 hex digits; the
// buffer's 17th character is the terminating zero.
std::string newToken() {
    std::random_device random;
    const std::uint64_t bits = (std::uint64_t{random()} << 32) ^ random();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// A file that cannot serve as a ledger whatever it holds (no permission, a full disk, a
// lock held elsewhere): setting it aside would not help.
bool unusable(const Failure& failure) {
    // True makes the constructor give up at once with the file left in place; any other failure of
    // the first attempt has it renamed.
    return failure.number == 3027 || failure.number == 3218 || failure.number == 3026;
}

// SQLite returns a null pointer for NULL, from which no std::string may be built. The copy is
// needed because the row's text is gone after the next step.
std::string text(sqlite3_stmt* row, int column) {
    const unsigned char* value = sqlite3_column_text(row, column);
    return value != nullptr ? reinterpret_cast<const char*>(value) : "";
}

// The edit a row holds in `column`, none for NULL. Throws std::invalid_argument for one
// that is no edit of the row's setting.
std::optional<SharedDefinition> editOf(sqlite3_stmt* row, int column, const DefinitionKey& key) {
    // Tested before text() is called, which would turn NULL into "" and make a missing edit look
    // like an unreadable one.
    if (sqlite3_column_type(row, column) == SQLITE_NULL) return std::nullopt;
    std::string reason;
    auto edit = decodeDefinition(text(row, column), reason);
    if (!edit)
        throw std::invalid_argument("the edit of " + key.varName + " is unreadable: " + reason);
    // Without this test an edit would be filed under another setting's key. The constructor treats
    // the throw as damage to the file.
    if (edit->key != key)
        throw std::invalid_argument("the row of " + key.varName + " holds an edit of " +
                                    edit->key.varName);
    return edit;
}

// Both insert statements take the key as their parameters 1 and 2; a change to the column order of
// either table must keep that.
void bindKey(sqlite3* db, sqlite3_stmt* statement, const DefinitionKey& key) {
    sqlite::bindValue(db, statement, 1, key.varName);
    sqlite::bindValue(db, statement, 2, key.offset);
}

void bindEdit(sqlite3* db, sqlite3_stmt* statement, int index,
              const std::optional<SharedDefinition>& edit) {
    // No edit is stored as NULL, which editOf() reads back as none.
    sqlite::bindValue(db, statement, index,
                      edit ? Variant(encodeDefinition(*edit)) : Variant::null());
}

}  // namespace

// The open database with its statements.
struct Ledger::Store {
    // Declared before the statements so that it is destroyed after them: SQLite wants statements
    // finalized before their connection closes.
    sqlite::Connection connection;
    sqlite::Statement writeEntry, writeSeen;

    sqlite3* db() const { return connection.handle; }

    // Opens (or makes) the file and reads it into `entries` and `token` (a new one when the
    // file has none: then true). Throws Failure, or std::invalid_argument for a row that
    // cannot be read.
    bool open(const std::string& path, std::map<DefinitionKey, LedgerEntry>& entries,
              std::string& token) {
        refuseNoNormalFile(path);
        // With NOMUTEX SQLite does not guard the connection itself, so two threads must not use it
        // at the same time.
        const int rc = sqlite3_open_v2(
            path.c_str(), &connection.handle,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) throw sqlite::failure(db(), rc, kSource);
        // Set before the first statement, so that a lock held by another connection is waited for
        // from here on.
        sqlite3_busy_timeout(db(), kSqliteBusyTimeoutMs);
        sqlite::execute(db(), "PRAGMA journal_mode=WAL", kSource);
        // A change is on the disk when save() returns.
        sqlite::execute(db(), "PRAGMA synchronous=FULL", kSource);
        {
            // Checked before any table is read or made. The block finalizes the statement before
            // the schema runs. A sound file answers with the single row "ok".
            const sqlite::Statement check = sqlite::prepare(db(), "PRAGMA quick_check", kSource);
            if (!sqlite::step(db(), check.get(), kSource) || text(check.get(), 0) != "ok")
                throw std::invalid_argument("its pages are damaged");
        }
        sqlite::execute(db(), kSchema, kSource);
        read(entries);
        const bool made = !readToken(token);
        // Can only be prepared now that the schema has run, since preparing needs the tables to
        // exist.
        writeEntry = sqlite::prepare(db(),
                                     "INSERT INTO definitions VALUES (?, ?, ?, ?, ?) "
                                     "ON CONFLICT DO UPDATE SET winner = excluded.winner, "
                                     "own = excluded.own, pending = excluded.pending",
                                     kSource);
        writeSeen = sqlite::prepare(db(),
                                    "INSERT INTO seen VALUES (?, ?, ?, ?, ?) "
                                    "ON CONFLICT DO UPDATE SET wall = excluded.wall, "
                                    "counter = excluded.counter",
                                    kSource);
        // The new token is stored at once, not with the next save(); otherwise the next start
        // would find none and take the ledger for a new one again.
        if (made) {
            token = newToken();
            const sqlite::Statement insert =
                sqlite::prepare(db(), "INSERT INTO panel VALUES (?)", kSource);
            sqlite::bindValue(db(), insert.get(), 1, token);
            sqlite::step(db(), insert.get(), kSource);
        }
        return made;
    }

    // Leaves `token` untouched when the table has no row.
    bool readToken(std::string& token) const {
        const sqlite::Statement query = sqlite::prepare(db(), "SELECT token FROM panel", kSource);
        if (!sqlite::step(db(), query.get(), kSource)) return false;
        token = text(query.get(), 0);
        return true;
    }

    void read(std::map<DefinitionKey, LedgerEntry>& entries) const {
        const sqlite::Statement definitions = sqlite::prepare(
            db(), "SELECT var_name, var_offset, winner, own, pending FROM definitions", kSource);
        while (sqlite::step(db(), definitions.get(), kSource)) {
            sqlite3_stmt* row = definitions.get();
            const DefinitionKey key{text(row, 0),
                                    static_cast<std::int16_t>(sqlite3_column_int(row, 1))};
            LedgerEntry& entry = entries[key];
            entry.winner = editOf(row, 2, key);
            entry.own = editOf(row, 3, key);
            // A pending mark without an own edit is dropped, as there would be nothing to publish.
            entry.pending = sqlite3_column_int(row, 4) != 0 && entry.own;
        }
        // A setting may have seen versions but no row in `definitions`; entries[key] then makes an
        // entry without edits.
        const sqlite::Statement seen = sqlite::prepare(
            db(), "SELECT var_name, var_offset, panel, wall, counter FROM seen", kSource);
        while (sqlite::step(db(), seen.get(), kSource)) {
            sqlite3_stmt* row = seen.get();
            const DefinitionKey key{text(row, 0),
                                    static_cast<std::int16_t>(sqlite3_column_int(row, 1))};
            const std::string panel = text(row, 2);
            // The panel is both the map's key and part of the version, which is compared whole.
            // The counter is read as 64 bits because its upper half, up to 4294967295, does not
            // fit the int of sqlite3_column_int.
            entries[key].seen[panel] = {sqlite3_column_int64(row, 3),
                                        static_cast<std::uint32_t>(sqlite3_column_int64(row, 4)),
                                        panel};
        }
    }
};

namespace {

std::runtime_error unkept(const std::string& path, const std::string& reason) {
    return std::runtime_error("the ledger " + path + " can not be kept: " + reason);
}

// Sets the damaged ledger at `path` aside, with its log, and says so.
std::string setAsideDamaged(const std::string& path, const std::string& damage) {
    const std::string aside = freeDamagedName(path);
    // The file itself has to move, or the second attempt would meet the same damage. The results
    // of renaming the log files are ignored, since they need not exist.
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        throw std::runtime_error("the ledger " + path + " is damaged (" + damage +
                                 ") and can not be set aside");
    // What the damaged file's log held belongs to it alone.
    for (const char* side : {"-wal", "-shm"})
        std::rename((path + side).c_str(), (aside + side).c_str());
    return "The fleet's ledger " + path + " was damaged (" + damage + "); it is set aside as " +
           aside + " and the panel learns the line anew";
}

}  // namespace

// Makes at most two attempts. Damage found in the first sets the file aside and the second begins
// with an empty one; if that fails too, the error goes to the caller. The token made here serves a
// ledger without a file; open() replaces it otherwise.
Ledger::Ledger(const std::string& path) : token_(newToken()) {
    if (path.empty()) return;
    for (int attempt = 0;; ++attempt) {
        std::string damage;
        try {
            // Local until open() has succeeded: when it throws, the store is destroyed and its
            // connection closed before the file is renamed.
            auto store = std::make_unique<Store>();
            fresh_ = store->open(path, entries_, token_);
            store_ = std::move(store);
            break;
        } catch (const Failure& failure) {
            if (unusable(failure) || attempt > 0) throw unkept(path, failure.description);
            damage = failure.description;
        } catch (const std::invalid_argument& invalid) {
            if (attempt > 0) throw unkept(path, invalid.what());
            damage = invalid.what();
        }
        // open() may have read some rows before it met the damaged one; they must not mix with the
        // new ledger.
        entries_.clear();
        setAside_ = setAsideDamaged(path, damage);
    }
    // Keeps new versions above all stored ones even if the wall clock was set back. With a stored
    // version of 5000 ms and counter 2, an edit at 4000 ms gets 5000 and counter 3.
    for (const auto& [key, entry] : entries_) {
        for (const auto* edit : {&entry.winner, &entry.own})
            if (*edit) clock_.observe((*edit)->version);
        for (const auto& [panel, version] : entry.seen) clock_.observe(version);
    }
}

Ledger::~Ledger() = default;

// Null when nothing is known of the setting. As entries_ is a map, adding other settings does not
// invalidate the pointer.
const LedgerEntry* Ledger::find(const DefinitionKey& key) const {
    const auto found = entries_.find(key);
    return found != entries_.end() ? &found->second : nullptr;
}

// Makes an empty entry for a new key. The caller edits through the reference before the next
// save(): that clears the note, so a later change through an old reference would not be written.
LedgerEntry& Ledger::change(const DefinitionKey& key) {
    changed_.insert(key);
    return entries_[key];
}

void Ledger::see(const DefinitionKey& key, const Version& version) {
    Version& seen = entries_[key].seen[version.panel];
    // An older or equal version changes nothing and causes no write. A panel seen for the first
    // time starts from the empty version, which any real one exceeds.
    if (!(version > seen)) return;
    seen = version;
    // Only the setting and panel are noted; save() looks the version up, so it writes the latest
    // one however often see() was called.
    seenChanged_.emplace(key, version.panel);
}

// With no entries the result is the empty version, for which none() is true.
Version Ledger::newest() const {
    Version newest;
    for (const auto& [key, e] : entries_) newest = std::max(newest, e.version());
    return newest;
}

void Ledger::save() {
    if (!store_) {
        changed_.clear();
        seenChanged_.clear();
        return;
    }
    sqlite3* db = store_->db();
    // Takes the write lock at the start, so that waiting for another writer happens here and not
    // halfway through the rows. It stands outside the try: if it fails, there is no transaction to
    // roll back.
    sqlite::execute(db, "BEGIN IMMEDIATE", kSource);
    try {
        for (const DefinitionKey& key : changed_) {
            // at() finds every noted key, because change() and see() create the entry as they note
            // it.
            const LedgerEntry& e = entries_.at(key);
            sqlite3_stmt* write = store_->writeEntry.get();
            // Makes the shared statement ready for the next row, also when the step throws.
            const sqlite::Reset reset(write);
            bindKey(db, write, key);
            bindEdit(db, write, 3, e.winner);
            bindEdit(db, write, 4, e.own);
            sqlite::bindValue(db, write, 5, static_cast<std::int16_t>(e.pending ? 1 : 0));
            sqlite::step(db, write, kSource);
        }
        for (const auto& [key, panel] : seenChanged_) {
            const Version& v = entries_.at(key).seen.at(panel);
            sqlite3_stmt* write = store_->writeSeen.get();
            const sqlite::Reset reset(write);
            bindKey(db, write, key);
            sqlite::bindValue(db, write, 3, panel);
            sqlite3_bind_int64(write, 4, v.wallMs);
            sqlite3_bind_int64(write, 5, v.counter);
            sqlite::step(db, write, kSource);
        }
        sqlite::execute(db, "COMMIT", kSource);
    } catch (...) {
        // The rollback's own result is ignored so that the first error reaches the caller. The
        // notes are kept, and the next save() tries the same rows again.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Cleared only after the commit, when the rows are surely in the file.
    changed_.clear();
    seenChanged_.clear();
}

}  // namespace velkaro::runtime::fleet
