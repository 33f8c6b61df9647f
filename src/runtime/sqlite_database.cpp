#include "runtime/sqlite_database.h"

#include <sqlite3.h>

#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/failure.h"
#include "base/text.h"
#include "runtime/file_system.h"
#include "runtime/sqlite_file.h"
#include "runtime/sqlite_rows.h"

namespace velkaro::runtime {

namespace {

constexpr const char* kWorkspace = "DAO.Workspace";
constexpr const char* kDatabase = "DAO.Database";
constexpr const char* kRecordset = "DAO.Recordset";

Failure noCurrentRecord() {
    return {3021, "No current record.", kRecordset};
}
Failure itemNotFound() {
    return {3265, "Item not found in this collection.", kRecordset};
}
Failure withoutEdit() {
    return {3020, "Update or CancelUpdate without AddNew or Edit.", kRecordset};
}
Failure recordDeleted() {
    return {3167, "Record is deleted.", kRecordset};
}
Failure couldNotFind(const std::string& path) {
    return {3024, "Could not find file '" + path + "'.", kWorkspace};
}
Failure noLongerSet(const char* source) {
    return {3420, "Object invalid or no longer set.", source};
}

Failure damaged(sqlite3* db, const char* source) {
    const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    return {3049,
            "Cannot open database '" + std::string(file != nullptr ? file : "") +
                "'. It may not be a database that your application recognizes, or the file "
                "may be corrupt.",
            source};
}

// A failure of SQLite itself; the cases an operator can act on carry Jet's numbers.
Failure sqliteFailure(sqlite3* db, int rc, const char* source) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return damaged(db, source);
        case SQLITE_READONLY:
            return {3027, "Cannot update. Database or object is read-only.", source};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {3218, "Could not update; currently locked.", source};
        default:
            break;
    }
    return {3000, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), source};
}

std::string quotedIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

// Reads the table name out of "SELECT <T>.* FROM <T>" or "SELECT * FROM <T>".
class QueryScanner {
  public:
    // Only a view of the text is kept, so the string must outlive the scanner.
    explicit QueryScanner(std::string_view text) : text_(text) {}

    std::optional<std::string> table() {
        if (!keyword("SELECT")) return {};
        std::optional<std::string> qualifier;
        if (!symbol('*')) {
            qualifier = name();
            if (!qualifier || !symbol('.') || !symbol('*')) return {};
        }
        if (!keyword("FROM")) return {};
        std::optional<std::string> table = name();
        if (!table) return {};
        symbol(';');
        skipBlanks();
        if (at_ != text_.size()) return {};
        if (qualifier && !equalsIgnoringCase(*qualifier, *table)) return {};
        return table;
    }

  private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool endsBareName(char c) {
        return isBlank(c) || c == '.' || c == '*' || c == ';' || c == '[' || c == ']' || c == '"';
    }

    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
    }

    bool symbol(char c) {
        skipBlanks();
        if (at_ == text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    // Matches a whole word only: it must be followed by a blank or the end of the text, so "FROMx"
    // is no FROM and "SELECT*" is refused.
    bool keyword(std::string_view word) {
        skipBlanks();
        // substr cuts the length at the end of the text and throws only for a start beyond it,
        // which can not happen because at_ never passes text_.size().
        if (!equalsIgnoringCase(text_.substr(at_, word.size()), word)) return false;
        const std::size_t end = at_ + word.size();
        if (end < text_.size() && !isBlank(text_[end])) return false;
        at_ = end;
        return true;
    }

    // Takes a name in brackets, in quotes or bare. Brackets have no escape, so the first ']' ends
    // the name. An unclosed or empty name gives nothing.
    std::optional<std::string> name() {
        skipBlanks();
        if (at_ == text_.size()) return {};
        std::string result;
        if (text_[at_] == '[') {
            const std::size_t close = text_.find(']', at_ + 1);
            if (close == std::string_view::npos) return {};
            result = text_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
        } else if (text_[at_] == '"') {
            for (++at_;; ++at_) {
                if (at_ == text_.size()) return {};
                if (text_[at_] == '"') {
                    // A doubled quote stands for one: the first is skipped and the second appended
                    // below, so "a""b" in quotes reads as a"b.
                    if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                        ++at_;
                    } else {
                        ++at_;
                        break;
                    }
                }
                result += text_[at_];
            }
        } else {
            while (at_ < text_.size() && !endsBareName(text_[at_])) result += text_[at_++];
        }
        if (result.empty()) return {};
        return result;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The connection, shared by a database and the queries opened on it; once it is closed the
// queries refuse further use.
struct Connection {
    sqlite3* handle = nullptr;

    ~Connection() { close(); }
    // Rolls back a transaction still open, then closes.
    void close() {
        if (handle == nullptr) return;
        if (sqlite3_get_autocommit(handle) == 0)
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(handle);
        handle = nullptr;
    }
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const std::string& sql, const char* source) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) throw sqliteFailure(db, rc, source);
    return Statement(statement);
}

// Steps a statement; true for a row, false when it is done.
bool step(sqlite3* db, sqlite3_stmt* statement, const char* source) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw sqliteFailure(db, rc, source);
}

void execute(sqlite3* db, const char* sql, const char* source) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw sqliteFailure(db, rc, source);
}

void bindValue(sqlite3* db, sqlite3_stmt* statement, int index, const Variant& value) {
    int rc = SQLITE_OK;
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Null:
            rc = sqlite3_bind_null(statement, index);
            break;
        case VarType::Integer:
        case VarType::Long:
        case VarType::Byte:
        case VarType::Boolean:
            rc = sqlite3_bind_int64(statement, index, value.toLong());
            break;
        case VarType::Single: {
            double shortest = 0;
            if (!parseNumber(formatNumber(*value.get<float>()), shortest))
                shortest = *value.get<float>();  // NaN or infinite
            rc = sqlite3_bind_double(statement, index, shortest);
            break;
        }
        case VarType::Double:
            rc = sqlite3_bind_double(statement, index, *value.get<double>());
            break;
        case VarType::Date:
        case VarType::String:
            rc =
                sqlite3_bind_text(statement, index, value.toString().c_str(), -1, SQLITE_TRANSIENT);
            break;
    }
    if (rc != SQLITE_OK) throw sqliteFailure(db, rc, kRecordset);
}

// The rows of one table, in rowid order, stepped as the caller walks them: a window of
// rows at a time, after which the statement is reset, so that no lock is held between two
// calls while the query stays open (the page keeps its language table open). Cells become
// Variants when they are asked for. An edit is stored into the table at once and the row
// read again; a row deleted by someone else fails when it is stored. Every statement is
// prepared once for the query and reused.
class SqliteRecordset : public host::Recordset {
  public:
    SqliteRecordset(std::shared_ptr<Connection> connection, std::string table)
        : connection_(std::move(connection)), table_(std::move(table)) {
        scan_ = prepare(connection_->handle,
                        "SELECT rowid, * FROM " + quotedIdentifier(table_) +
                            " WHERE rowid >= ?1 ORDER BY rowid",
                        kDatabase);
        for (int i = 1; i < sqlite3_column_count(scan_.get()); ++i)
            columns_.emplace_back(sqlite3_column_name(scan_.get(), i));
        fetch(std::numeric_limits<sqlite3_int64>::min(), kWindowRows);
    }

    bool eof() override {
        checkOpen();
        return current_ >= rows_.size();
    }

    void moveNext() override {
        checkOpen();
        if (current_ >= rows_.size()) throw noCurrentRecord();
        advance();
    }

    void move(int rows, const std::string& bookmark) override {
        checkOpen();
        const sqlite3_int64 start = rowOf(bookmark);
        fetchRow(start);
        if (rows < 0) {
            const std::optional<sqlite3_int64> before = rowBefore(start, -rows);
            if (!before) {
                fetchNone();
                throw noCurrentRecord();
            }
            fetchRow(*before);
            return;
        }
        for (int i = 0; i < rows && current_ < rows_.size(); ++i) advance();
        if (current_ >= rows_.size()) throw noCurrentRecord();
    }

    std::vector<std::string> columns() override {
        checkOpen();
        return columns_;
    }

    int columnIndex(const std::string& column) override {
        checkOpen();
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (equalsIgnoringCase(columns_[i], column)) return static_cast<int>(i);
        }
        throw itemNotFound();
    }

    Variant field(int column) override {
        currentRow();
        if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) throw itemNotFound();
        const std::size_t index = static_cast<std::size_t>(column);
        if (editing_) {
            auto changed = changes_.find(index);
            if (changed != changes_.end()) return changed->second;
        }
        return rows_.cell(current_, index);
    }

    Variant field(const std::string& column) override { return field(columnIndex(column)); }

    std::string bookmark() override {
        currentRow();
        return std::to_string(rows_.rowid(current_));
    }

    void setBookmark(const std::string& bookmark) override {
        checkOpen();
        fetchRow(rowOf(bookmark));
    }

    void edit() override {
        currentRow();
        editing_ = true;
        changes_.clear();
    }

    void setField(const std::string& column, const Variant& value) override {
        checkOpen();
        if (!editing_) throw withoutEdit();
        changes_[static_cast<std::size_t>(columnIndex(column))] = value;
    }

    void update() override {
        checkOpen();
        if (!editing_) throw withoutEdit();
        if (!changes_.empty()) store();
        editing_ = false;
        changes_.clear();
    }

    void close() override {
        closed_ = true;
        rows_.clear();
        scan_.reset();
        before_.reset();
        updates_.clear();
        reread_.reset();
    }

  private:
    static constexpr std::size_t kWindowRows = 256;

    void checkOpen() const {
        if (closed_ || connection_->handle == nullptr) throw noLongerSet(kRecordset);
    }

    void currentRow() {
        checkOpen();
        if (current_ >= rows_.size()) throw noCurrentRecord();
        if (deleted_) throw recordDeleted();
    }

    // Makes the first row from `rowid` on current, in a window of `limit` rows; moving
    // cancels an edit, as in Jet.
    void fetch(sqlite3_int64 rowid, std::size_t limit) {
        sqlite3* db = connection_->handle;
        const Reset done{scan_.get()};
        sqlite3_bind_int64(scan_.get(), 1, rowid);
        more_ = rows_.read(scan_.get(), columns_.size(), limit, [db](sqlite3_stmt* statement) {
            return step(db, statement, kDatabase);
        });
        positionAt(0);
    }

    // Makes the row of `rowid` current, alone in its window (the rows after it are read
    // when the caller moves on). Throws 3167 when the row is gone.
    void fetchRow(sqlite3_int64 rowid) {
        fetch(rowid, 1);
        if (rows_.size() == 0 || rows_.rowid(0) != rowid) {
            fetchNone();
            throw recordDeleted();
        }
    }

    // No current row.
    void fetchNone() {
        rows_.clear();
        more_ = false;
        positionAt(0);
    }

    void advance() {
        if (current_ + 1 < rows_.size() || !more_) {
            positionAt(current_ + 1);
        } else {
            const sqlite3_int64 last = rows_.rowid(current_);
            if (last == std::numeric_limits<sqlite3_int64>::max()) {
                fetchNone();
            } else {
                fetch(last + 1, kWindowRows);
            }
        }
    }

    void positionAt(std::size_t position) {
        editing_ = false;
        changes_.clear();
        deleted_ = false;
        current_ = position;
    }

    // The rowid that `bookmark` names. Throws 3159 for a text that is no bookmark.
    sqlite3_int64 rowOf(const std::string& bookmark) {
        sqlite3_int64 rowid = 0;
        std::size_t used = 0;
        try {
            rowid = std::stoll(bookmark, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != bookmark.size())
            throw Failure(3159, "Not a valid bookmark.", kRecordset);
        return rowid;
    }

    // The rowid `rows` rows before the row of `rowid`, or nothing.
    std::optional<sqlite3_int64> rowBefore(sqlite3_int64 rowid, int rows) {
        if (!before_) {
            before_ = prepare(connection_->handle,
                              "SELECT rowid FROM " + quotedIdentifier(table_) +
                                  " WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1 OFFSET ?2",
                              kRecordset);
        }
        const Reset done{before_.get()};
        sqlite3_bind_int64(before_.get(), 1, rowid);
        sqlite3_bind_int(before_.get(), 2, rows - 1);
        if (!step(connection_->handle, before_.get(), kRecordset)) return std::nullopt;
        return sqlite3_column_int64(before_.get(), 0);
    }

    // The UPDATE of the changed columns, prepared once for each set of columns.
    sqlite3_stmt* updateStatement() {
        std::vector<std::size_t> columns;
        for (const auto& change : changes_) columns.push_back(change.first);
        Statement& statement = updates_[columns];
        if (!statement) {
            std::string sql = "UPDATE " + quotedIdentifier(table_) + " SET ";
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (i > 0) sql += ", ";
                sql += quotedIdentifier(columns_[columns[i]]) + " = ?";
            }
            sql += " WHERE rowid = ?";
            statement = prepare(connection_->handle, sql, kRecordset);
        }
        return statement.get();
    }

    sqlite3_stmt* rereadStatement() {
        if (!reread_) {
            reread_ = prepare(connection_->handle,
                              "SELECT * FROM " + quotedIdentifier(table_) + " WHERE rowid = ?1",
                              kRecordset);
        }
        return reread_.get();
    }

    // Stores the changed cells of the current row with bound values, then reads the row
    // again, so that its cells hold what the column's affinity made of the values.
    void store() {
        sqlite3* db = connection_->handle;
        const sqlite3_int64 rowid = rows_.rowid(current_);
        sqlite3_stmt* update = updateStatement();
        const Reset updateDone{update};
        int index = 1;
        for (const auto& [column, value] : changes_) bindValue(db, update, index++, value);
        sqlite3_bind_int64(update, index, rowid);
        step(db, update, kRecordset);
        if (sqlite3_changes(db) == 0) {
            deleted_ = true;
            throw recordDeleted();
        }
        sqlite3_stmt* reread = rereadStatement();
        const Reset rereadDone{reread};
        sqlite3_bind_int64(reread, 1, rowid);
        if (step(db, reread, kRecordset)) rows_.replace(current_, reread);
    }

    // Resets a reused statement when it has run, so that it holds no lock.
    struct Reset {
        sqlite3_stmt* statement;
        ~Reset() {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    };

    std::shared_ptr<Connection> connection_;
    std::string table_;  // spelled as in the schema
    std::vector<std::string> columns_;
    Statement scan_, before_, reread_;
    std::map<std::vector<std::size_t>, Statement> updates_;
    SqliteRows rows_;    // the window: the current row and those after it
    bool more_ = false;  // rows may follow the window
    std::size_t current_ = 0;
    bool deleted_ = false;  // the current row was found deleted when it was stored
    bool editing_ = false;
    std::map<std::size_t, Variant> changes_;  // by column index
    bool closed_ = false;
};

class SqliteDatabase : public host::Database {
  public:
    // The connection is shared with the recordsets and row writers opened from it, so it lives as
    // long as the last of them.
    explicit SqliteDatabase(std::shared_ptr<Connection> connection)
        : connection_(std::move(connection)) {}

    std::unique_ptr<host::Recordset> openRecordset(const std::string& sql) override {
        checkOpen();
        const std::optional<std::string> named = QueryScanner(sql).table();
        if (!named) throw Failure(3001, "Invalid argument.", kDatabase);
        const std::string table = schemaName(*named);
        checkTable(table);
        return std::make_unique<SqliteRecordset>(connection_, table);
    }

    // Takes the write lock at once (waiting up to the busy timeout), so that a lock held by
    // another process fails the whole transaction before any edit, never some of its rows.
    void beginTrans() override {
        checkOpen();
        execute(connection_->handle, "BEGIN IMMEDIATE", kDatabase);
    }

    void commitTrans() override { finishTransaction("COMMIT"); }
    void rollback() override { finishTransaction("ROLLBACK"); }

    void close() override { connection_->close(); }

  private:
    void checkOpen() const {
        if (connection_->handle == nullptr) throw noLongerSet(kDatabase);
    }

    void finishTransaction(const char* sql) {
        checkOpen();
        // SQLite reports autocommit as nonzero while no transaction is open. It can also end a
        // transaction by itself after some errors, such as a full disk; a commit or rollback that
        // follows then fails here with 3034.
        if (sqlite3_get_autocommit(connection_->handle) != 0)
            throw Failure(3034,
                          "You tried to commit or rollback a transaction without first "
                          "beginning a transaction.",
                          kDatabase);
        // A COMMIT refused because the database is busy leaves the transaction open, so it can be
        // tried again or rolled back.
        execute(connection_->handle, sql, kDatabase);
    }

    // A damaged table can read as rows of empty cells without any error of SQLite's: its
    // pages are checked before they are read.
    void checkTable(const std::string& table) {
        sqlite3* db = connection_->handle;
        Statement check =
            prepare(db, "PRAGMA quick_check(" + quotedIdentifier(table) + ")", kDatabase);
        while (step(db, check.get(), kDatabase)) {
            const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (line == nullptr || std::string_view(line) != "ok") throw damaged(db, kDatabase);
        }
    }

    // The table's name as the schema spells it; Jet found tables without regard to case.
    std::string schemaName(const std::string& table) {
        sqlite3* db = connection_->handle;
        Statement lookup = prepare(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
            kDatabase);
        sqlite3_bind_text(lookup.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (!step(db, lookup.get(), kDatabase))
            throw Failure(3078,
                          "The database engine cannot find the input table or query '" + table +
                              "'. Make sure it exists and that its name is spelled correctly.",
                          kDatabase);
        return reinterpret_cast<const char*>(sqlite3_column_text(lookup.get(), 0));
    }

    std::shared_ptr<Connection> connection_;
};

}  // namespace

std::unique_ptr<host::Database> SqliteDatabases::open(const std::string& fullPath) {
    if (fullPath.empty()) throw couldNotFind(fullPath);
    // Opening a FIFO would wait for a writer; a device or a directory is no database file.
    try {
        refuseNoNormalFile(fullPath);
    } catch (const Failure&) {
        throw couldNotFind(fullPath);
    }
    auto connection = std::make_shared<Connection>();
    const int rc =
        openSqliteFile(fullPath, SqliteAccess::ReadWrite, busyTimeoutMs_, connection->handle);
    switch (rc & 0xff) {
        case SQLITE_OK:
            return std::make_unique<SqliteDatabase>(std::move(connection));
        case SQLITE_CANTOPEN:
            throw couldNotFind(fullPath);
        case SQLITE_NOTADB:
            throw Failure(3343, "Unrecognized database format '" + fullPath + "'.", kWorkspace);
        default:
            throw sqliteFailure(connection->handle, rc, kWorkspace);
    }
}

}  // namespace velkaro::runtime
