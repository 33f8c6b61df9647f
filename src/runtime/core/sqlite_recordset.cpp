// SPDX-License-Identifier: MIT
#include "runtime/core/sqlite_recordset.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "base/text.h"
#include "runtime/core/sqlite_rows.h"

namespace velkaro::runtime::sqlite {

namespace {

// The rows stepped as the caller walks them: a window of rows at a time, after which the
// statement is reset, so that no lock is held between two calls while the query stays open
// (the page keeps its language table open). Cells become Variants when they are asked for.
// An edit is stored into the table at once and the row read again; a row deleted by someone
// else fails when it is stored. Every statement is prepared once for the query and reused.
class SqliteRecordset : public host::Recordset {
  public:
    SqliteRecordset(std::shared_ptr<Connection> connection, Table table,
                    std::vector<Equality> filter)
        : connection_(std::move(connection)), table_(std::move(table)), filter_(std::move(filter)) {
        scan_ = prepare(connection_->handle,
                        "SELECT " + table_.identity + ", * FROM " + table_.quoted + " WHERE " +
                            table_.identity + " >= ?1" + filterClause() + " ORDER BY " +
                            table_.identity,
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
        const sqlite3_int64 start = bookmarkRow(bookmark);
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
        fetchRow(bookmarkRow(bookmark));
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
    // The filter's parameters follow those of the statements' own (?1, ?2).
    static constexpr int kFirstFilterParameter = 3;

    // A cell equals a text as the old engine compared them: a numeric cell a text that is a
    // number of its value, a text cell its own text with case, a null cell nothing. The unary
    // plus takes the column's affinity away, so that each comparison meets only cells of its
    // own kind; the number is bound as Null when the text is none.
    std::string filterClause() const {
        std::string clause;
        int parameter = kFirstFilterParameter;
        for (const Equality& equality : filter_) {
            const std::string cell = "+" + quotedIdentifier(table_.column(equality.column));
            clause.append(" AND (").append(cell).append(" = ?").append(std::to_string(parameter));
            clause.append(" OR ").append(cell).append(" = ?").append(std::to_string(parameter + 1));
            clause.append(" COLLATE BINARY)");
            parameter += 2;
        }
        return clause;
    }

    void bindFilter(sqlite3_stmt* statement) const {
        int parameter = kFirstFilterParameter;
        for (const Equality& equality : filter_) {
            double number = 0;
            if (!parseNumber(equality.text, number)) {
                sqlite3_bind_null(statement, parameter);
            } else if (number == std::trunc(number) && std::fabs(number) < 9.0e18) {
                sqlite3_bind_int64(statement, parameter, static_cast<sqlite3_int64>(number));
            } else {
                sqlite3_bind_double(statement, parameter, number);
            }
            sqlite3_bind_text(statement, parameter + 1, equality.text.c_str(),
                              static_cast<int>(equality.text.size()), SQLITE_STATIC);
            parameter += 2;
        }
    }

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
        bindFilter(scan_.get());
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

    // The rowid `rows` rows before the row of `rowid`, or nothing.
    std::optional<sqlite3_int64> rowBefore(sqlite3_int64 rowid, int rows) {
        if (!before_) {
            const std::string& id = table_.identity;
            before_ = prepare(connection_->handle,
                              "SELECT " + id + " FROM " + table_.quoted + " WHERE " + id + " < ?1" +
                                  filterClause() + " ORDER BY " + id + " DESC LIMIT 1 OFFSET ?2",
                              kRecordset);
        }
        const Reset done{before_.get()};
        sqlite3_bind_int64(before_.get(), 1, rowid);
        bindFilter(before_.get());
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
            std::string sql = "UPDATE " + table_.quoted + " SET ";
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (i > 0) sql += ", ";
                sql += quotedIdentifier(columns_[columns[i]]) + " = ?";
            }
            sql += " WHERE " + table_.identity + " = ?";
            statement = prepare(connection_->handle, sql, kRecordset);
        }
        return statement.get();
    }

    sqlite3_stmt* rereadStatement() {
        if (!reread_) {
            reread_ =
                prepare(connection_->handle,
                        "SELECT * FROM " + table_.quoted + " WHERE " + table_.identity + " = ?1",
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

    std::shared_ptr<Connection> connection_;
    Table table_;
    std::vector<Equality> filter_;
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

}  // namespace

std::unique_ptr<host::Recordset> openRecordset(std::shared_ptr<Connection> connection, Table table,
                                               std::vector<Equality> filter) {
    return std::make_unique<SqliteRecordset>(std::move(connection), std::move(table),
                                             std::move(filter));
}

}  // namespace velkaro::runtime::sqlite
