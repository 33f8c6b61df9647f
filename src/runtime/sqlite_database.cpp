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

    bool keyword(std::string_view word) {
        skipBlanks();
        if (!equalsIgnoringCase(text_.substr(at_, word.size()), word)) return false;
        const std::size_t end = at_ + word.size();
        if (end < text_.size() && !isBlank(text_[end])) return false;
        at_ = end;
        return true;
    }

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

// One cell of a row; a BLOB has no Variant and is refused when read.
struct Cell {
    Variant value;
    bool blob = false;
};

Cell readCell(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(statement, column);
            if (v >= std::numeric_limits<std::int16_t>::min() &&
                v <= std::numeric_limits<std::int16_t>::max())
                return {Variant(static_cast<std::int16_t>(v))};
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max())
                return {Variant(static_cast<std::int32_t>(v))};
            return {Variant(static_cast<double>(v))};
        }
        case SQLITE_FLOAT:
            return {Variant(sqlite3_column_double(statement, column))};
        case SQLITE_TEXT: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            if (text == nullptr) return {Variant("")};
            return {Variant(std::string(text, sqlite3_column_bytes(statement, column)))};
        }
        case SQLITE_NULL:
            return {Variant::null()};
        default:
            return {Variant::null(), true};
    }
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

// Reads the cells of the row that `statement` stands on, from column `first` on.
std::vector<Cell> readCells(sqlite3_stmt* statement, int first) {
    std::vector<Cell> cells;
    for (int i = first; i < sqlite3_column_count(statement); ++i)
        cells.push_back(readCell(statement, i));
    return cells;
}

// The rows of one table, read whole when the query is opened, so that no lock is held
// while the query stays open. An edit is stored into the table at once and the row read
// again; a row deleted by someone else since the query was opened fails when it is stored.
class SqliteRecordset : public host::Recordset {
  public:
    SqliteRecordset(std::shared_ptr<Connection> connection, std::string table)
        : connection_(std::move(connection)), table_(std::move(table)) {
        sqlite3* db = connection_->handle;
        Statement scan = prepare(
            db, "SELECT rowid, * FROM " + quotedIdentifier(table_) + " ORDER BY rowid", kDatabase);
        for (int i = 1; i < sqlite3_column_count(scan.get()); ++i)
            columns_.emplace_back(sqlite3_column_name(scan.get(), i));
        while (step(db, scan.get(), kDatabase)) {
            positions_.emplace(sqlite3_column_int64(scan.get(), 0), rows_.size());
            rows_.push_back({sqlite3_column_int64(scan.get(), 0), readCells(scan.get(), 1)});
        }
    }

    bool eof() override {
        checkOpen();
        return current_ >= rows_.size();
    }

    void moveNext() override {
        checkOpen();
        if (current_ >= rows_.size()) throw noCurrentRecord();
        positionAt(current_ + 1);
    }

    void move(int rows, const std::string& bookmark) override {
        checkOpen();
        const long long target = static_cast<long long>(positionOf(bookmark)) + rows;
        if (target < 0 || target >= static_cast<long long>(rows_.size())) {
            positionAt(rows_.size());
            throw noCurrentRecord();
        }
        positionAt(static_cast<std::size_t>(target));
    }

    std::vector<std::string> columns() override {
        checkOpen();
        return columns_;
    }

    Variant field(const std::string& column) override {
        const Row& row = currentRow();
        const std::size_t index = columnIndex(column);
        if (editing_) {
            auto changed = changes_.find(index);
            if (changed != changes_.end()) return changed->second;
        }
        if (row.cells[index].blob) throw Failure(13, "Type mismatch", kRecordset);
        return row.cells[index].value;
    }

    std::string bookmark() override { return std::to_string(currentRow().rowid); }

    void setBookmark(const std::string& bookmark) override {
        checkOpen();
        positionAt(positionOf(bookmark));
        if (rows_[current_].deleted) throw recordDeleted();
    }

    void edit() override {
        currentRow();
        editing_ = true;
        changes_.clear();
    }

    void setField(const std::string& column, const Variant& value) override {
        checkOpen();
        if (!editing_) throw withoutEdit();
        changes_[columnIndex(column)] = value;
    }

    void update() override {
        checkOpen();
        if (!editing_) throw withoutEdit();
        if (!changes_.empty()) store(rows_[current_]);
        editing_ = false;
        changes_.clear();
    }

    void close() override {
        closed_ = true;
        rows_.clear();
        positions_.clear();
    }

  private:
    struct Row {
        sqlite3_int64 rowid;
        std::vector<Cell> cells;
        bool deleted = false;
    };

    void checkOpen() const {
        if (closed_ || connection_->handle == nullptr) throw noLongerSet(kRecordset);
    }

    Row& currentRow() {
        checkOpen();
        if (current_ >= rows_.size()) throw noCurrentRecord();
        if (rows_[current_].deleted) throw recordDeleted();
        return rows_[current_];
    }

    std::size_t columnIndex(const std::string& column) const {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (equalsIgnoringCase(columns_[i], column)) return i;
        }
        throw itemNotFound();
    }

    // The position of the row of `bookmark` among the query's rows.
    std::size_t positionOf(const std::string& bookmark) const {
        sqlite3_int64 rowid = 0;
        std::size_t used = 0;
        try {
            rowid = std::stoll(bookmark, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != bookmark.size())
            throw Failure(3159, "Not a valid bookmark.", kRecordset);
        auto found = positions_.find(rowid);
        if (found == positions_.end()) throw recordDeleted();
        return found->second;
    }

    // Makes row `position` current (rows_.size() for none); moving cancels an edit, as in Jet.
    void positionAt(std::size_t position) {
        editing_ = false;
        changes_.clear();
        current_ = position;
    }

    // Stores the changed cells of `row` with bound values, then reads the row again, so
    // that its cells hold what the column's affinity made of the values.
    void store(Row& row) {
        sqlite3* db = connection_->handle;
        std::string sql = "UPDATE " + quotedIdentifier(table_) + " SET ";
        for (auto it = changes_.begin(); it != changes_.end(); ++it) {
            if (it != changes_.begin()) sql += ", ";
            sql += quotedIdentifier(columns_[it->first]) + " = ?";
        }
        sql += " WHERE rowid = ?";
        Statement update = prepare(db, sql, kRecordset);
        int index = 1;
        for (const auto& [column, value] : changes_) bindValue(db, update.get(), index++, value);
        sqlite3_bind_int64(update.get(), index, row.rowid);
        step(db, update.get(), kRecordset);
        if (sqlite3_changes(db) == 0) {
            row.deleted = true;
            throw recordDeleted();
        }
        Statement reread = prepare(
            db, "SELECT * FROM " + quotedIdentifier(table_) + " WHERE rowid = ?1", kRecordset);
        sqlite3_bind_int64(reread.get(), 1, row.rowid);
        if (step(db, reread.get(), kRecordset)) row.cells = readCells(reread.get(), 0);
    }

    std::shared_ptr<Connection> connection_;
    std::string table_;  // spelled as in the schema
    std::vector<std::string> columns_;
    std::vector<Row> rows_;
    std::unordered_map<sqlite3_int64, std::size_t> positions_;
    std::size_t current_ = 0;
    bool editing_ = false;
    std::map<std::size_t, Variant> changes_;  // by column index
    bool closed_ = false;
};

class SqliteDatabase : public host::Database {
  public:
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
        if (sqlite3_get_autocommit(connection_->handle) != 0)
            throw Failure(3034,
                          "You tried to commit or rollback a transaction without first "
                          "beginning a transaction.",
                          kDatabase);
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
    // SQLite reads a name that begins with "file:" as a URI, whose options could create a
    // file or open another database; "./" keeps every name a plain file name.
    const std::string fileName =
        equalsIgnoringCase(std::string_view(fullPath).substr(0, 5), "file:") ? "./" + fullPath
                                                                             : fullPath;
    // Opening a FIFO would wait for a writer; a device or a directory is no database file.
    try {
        refuseNoNormalFile(fullPath);
    } catch (const Failure&) {
        throw couldNotFind(fullPath);
    }
    auto connection = std::make_shared<Connection>();
    const int rc = sqlite3_open_v2(fileName.c_str(), &connection->handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_CANTOPEN) throw couldNotFind(fullPath);
        throw sqliteFailure(connection->handle, rc, kWorkspace);
    }
    sqlite3_busy_timeout(connection->handle, busyTimeoutMs_);
    // SQLite reads the file's header only when it is first used.
    const int check = sqlite3_exec(connection->handle, "SELECT count(*) FROM sqlite_master",
                                   nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        if ((check & 0xff) == SQLITE_NOTADB)
            throw Failure(3343, "Unrecognized database format '" + fullPath + "'.", kWorkspace);
        throw sqliteFailure(connection->handle, check, kWorkspace);
    }
    return std::make_unique<SqliteDatabase>(std::move(connection));
}

}  // namespace velkaro::runtime
