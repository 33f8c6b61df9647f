// SPDX-License-Identifier: MIT
#include "runtime/core/sqlite_row_writer.h"

#include <atomic>
#include <string_view>

namespace velkaro::runtime::sqlite {

namespace {

// Each "IS ?" compares the cell with the value as the column stores it (the column's
// affinity applies to the bound value), and a null cell equals a Null.
class SqliteRowWriter : public host::RowWriter {
  public:
    SqliteRowWriter(std::shared_ptr<Connection> connection, const Table& table,
                    const std::vector<std::string>& keyColumns,
                    const std::vector<std::string>& valueColumns)
        : connection_(std::move(connection)),
          keys_(keyColumns.size()),
          values_(valueColumns.size()) {
        std::vector<std::string> keys, values;
        for (const std::string& column : keyColumns)
            keys.push_back(quotedIdentifier(table.column(column)));
        for (const std::string& column : valueColumns)
            values.push_back(quotedIdentifier(table.column(column)));
        const std::string& id = table.identity;
        // ?1 .. ?v the new values, then the identity, the key and the values as read.
        std::string update = "UPDATE " + table.quoted + " SET ";
        for (std::size_t i = 0; i < values.size(); ++i)
            update += (i > 0 ? ", " : "") + values[i] + " = ?" + std::to_string(i + 1);
        update += " WHERE " + id + " = ?" + std::to_string(values.size() + 1) +
                  conditions(keys, values, values.size() + 2);
        update_ = prepare(db(), update, kRecordset);
        // ?1 the identity, then the key.
        std::string key = "SELECT 1";
        for (std::size_t i = 0; i < keys.size(); ++i)
            key += " AND " + keys[i] + " IS ?" + std::to_string(i + 2);
        key_ = prepare(db(), key + " FROM " + table.quoted + " WHERE " + id + " = ?1", kRecordset);
        // The copy for find(): the columns as c0, c1, ..., each keeping its column's affinity
        // so that "IS ?" compares there as in the table, under the rows' own identities.
        static std::atomic<int> copies = 0;
        name_ = "velkaro_rows_" + std::to_string(++copies);
        std::string select, indexed;
        std::vector<std::string> cells;
        for (const auto* columns : {&keys, &values})
            for (const std::string& column : *columns) {
                cells.push_back("c" + std::to_string(cells.size()));
                select += (select.empty() ? "" : ", ") + column + " AS " + cells.back();
                indexed += (indexed.empty() ? "" : ", ") + cells.back();
            }
        copySql_ = "CREATE TEMP TABLE " + name_ + " AS SELECT " + select + " FROM " + table.quoted +
                   " WHERE 0; INSERT INTO temp." + name_ + " (rowid, " + indexed + ") SELECT " +
                   id + ", " + select + " FROM " + table.quoted;
        indexSql_ = "CREATE INDEX temp." + name_ + "_cells ON " + name_ + " (" + indexed + ")";
        std::string found = "SELECT rowid FROM temp." + name_ + " WHERE 1";
        for (std::size_t i = 0; i < cells.size(); ++i)
            found += " AND " + cells[i] + " IS ?" + std::to_string(i + 1);
        findSql_ = found + " ORDER BY rowid";
        // ?1 .. ?v the new values, ?v+1 the identity.
        std::string copied = "UPDATE temp." + name_ + " SET ";
        for (std::size_t i = 0; i < values.size(); ++i)
            copied += (i > 0 ? ", " : "") + cells[keys.size() + i] + " = ?" + std::to_string(i + 1);
        copyUpdateSql_ = copied + " WHERE rowid = ?" + std::to_string(values.size() + 1);
    }

    ~SqliteRowWriter() override {
        findCopy_.reset();
        updateCopy_.reset();
        if (copied_ && connection_->handle != nullptr)
            sqlite3_exec(db(), ("DROP TABLE IF EXISTS temp." + name_).c_str(), nullptr, nullptr,
                         nullptr);
    }

    Outcome write(const std::string& bookmark, const std::vector<Variant>& key,
                  const std::vector<Variant>& before, const std::vector<Variant>& after) override {
        checkOpen();
        const sqlite3_int64 row = bookmarkRow(bookmark);
        {
            const Reset done{update_.get()};
            int parameter = bind(update_.get(), 1, after, values_);
            sqlite3_bind_int64(update_.get(), parameter++, row);
            parameter = bind(update_.get(), parameter, key, keys_);
            bind(update_.get(), parameter, before, values_);
            const bool copyCurrent = copyIsCurrent();
            step(db(), update_.get(), kRecordset);
            if (sqlite3_changes(db()) > 0) {
                copyWritten(copyCurrent, row, after);
                return Outcome::Written;
            }
        }
        const Reset done{key_.get()};
        sqlite3_bind_int64(key_.get(), 1, row);
        bind(key_.get(), 2, key, keys_);
        if (!step(db(), key_.get(), kRecordset) || sqlite3_column_int(key_.get(), 0) != 1)
            return Outcome::Missing;
        return Outcome::Changed;
    }

    // By the copy's index: a write-back whose rows were all renumbered reads the table once.
    std::vector<std::string> find(const std::vector<Variant>& key,
                                  const std::vector<Variant>& before) override {
        checkOpen();
        if (!copyIsCurrent()) makeCopy();
        const Reset done{findCopy_.get()};
        bind(findCopy_.get(), bind(findCopy_.get(), 1, key, keys_), before, values_);
        std::vector<std::string> bookmarks;
        while (step(db(), findCopy_.get(), kRecordset))
            bookmarks.push_back(std::to_string(sqlite3_column_int64(findCopy_.get(), 0)));
        return bookmarks;
    }

  private:
    sqlite3* db() const { return connection_->handle; }

    // The file's version as other connections' commits change it.
    std::int64_t dataVersion() const {
        const Statement version = prepare(db(), "PRAGMA data_version", kRecordset);
        return step(db(), version.get(), kRecordset) ? sqlite3_column_int64(version.get(), 0) : -1;
    }

    // The copy holds the table as it is: nothing changed it since but this writer, neither
    // through this connection nor another one, and no rollback took the copy away.
    bool copyIsCurrent() const {
        return copied_ && sqlite3_total_changes64(db()) == changes_ &&
               dataVersion() == dataVersion_ &&
               sqlite3_table_column_metadata(db(), "temp", name_.c_str(), "c0", nullptr, nullptr,
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    void makeCopy() {
        findCopy_.reset();
        updateCopy_.reset();
        execute(db(), ("DROP TABLE IF EXISTS temp." + name_).c_str(), kRecordset);
        execute(db(), copySql_.c_str(), kRecordset);
        execute(db(), indexSql_.c_str(), kRecordset);
        findCopy_ = prepare(db(), findSql_, kRecordset);
        updateCopy_ = prepare(db(), copyUpdateSql_, kRecordset);
        copied_ = true;
        changes_ = sqlite3_total_changes64(db());
        dataVersion_ = dataVersion();
    }

    // After this writer wrote `row`: the copy follows, when it held the table before.
    void copyWritten(bool copyCurrent, sqlite3_int64 row, const std::vector<Variant>& after) {
        if (!copyCurrent) return;
        const Reset done{updateCopy_.get()};
        sqlite3_bind_int64(updateCopy_.get(), bind(updateCopy_.get(), 1, after, values_), row);
        step(db(), updateCopy_.get(), kRecordset);
        changes_ = sqlite3_total_changes64(db());
    }

    void checkOpen() const {
        if (connection_->handle == nullptr) throw noLongerSet(kRecordset);
    }

    // " AND k1 IS ?n AND k2 IS ?n+1 ... AND v1 IS ... ", numbered from `first`.
    static std::string conditions(const std::vector<std::string>& keys,
                                  const std::vector<std::string>& values, std::size_t first) {
        std::string sql;
        for (const auto* columns : {&keys, &values}) {
            for (const std::string& column : *columns)
                sql += " AND " + column + " IS ?" + std::to_string(first++);
        }
        return sql;
    }

    // Binds `cells` from parameter `first` on; returns the next parameter's number.
    int bind(sqlite3_stmt* statement, int first, const std::vector<Variant>& cells,
             std::size_t expected) const {
        if (cells.size() != expected) throw Failure(3001, "Invalid argument.", kRecordset);
        for (const Variant& cell : cells) bindValue(db(), statement, first++, cell);
        return first;
    }

    std::shared_ptr<Connection> connection_;
    std::size_t keys_, values_;
    Statement update_, key_;
    std::string name_, copySql_, indexSql_, findSql_, copyUpdateSql_;
    bool copied_ = false;
    sqlite3_int64 changes_ = 0;
    std::int64_t dataVersion_ = 0;
    Statement findCopy_, updateCopy_;
};

}  // namespace

std::unique_ptr<host::RowWriter> openRowWriter(std::shared_ptr<Connection> connection,
                                               const Table& table,
                                               const std::vector<std::string>& keyColumns,
                                               const std::vector<std::string>& valueColumns) {
    return std::make_unique<SqliteRowWriter>(std::move(connection), table, keyColumns,
                                             valueColumns);
}

}  // namespace velkaro::runtime::sqlite
