// SPDX-License-Identifier: MIT
#include "runtime/core/sqlite_row_writer.h"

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
        find_ = prepare(db(),
                        "SELECT " + id + " FROM " + table.quoted + " WHERE 1" +
                            conditions(keys, values, 1) + " ORDER BY " + id,
                        kRecordset);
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
            step(db(), update_.get(), kRecordset);
            if (sqlite3_changes(db()) > 0) return Outcome::Written;
        }
        const Reset done{key_.get()};
        sqlite3_bind_int64(key_.get(), 1, row);
        bind(key_.get(), 2, key, keys_);
        if (!step(db(), key_.get(), kRecordset) || sqlite3_column_int(key_.get(), 0) != 1)
            return Outcome::Missing;
        return Outcome::Changed;
    }

    std::vector<std::string> find(const std::vector<Variant>& key,
                                  const std::vector<Variant>& before) override {
        checkOpen();
        const Reset done{find_.get()};
        bind(find_.get(), bind(find_.get(), 1, key, keys_), before, values_);
        std::vector<std::string> bookmarks;
        while (step(db(), find_.get(), kRecordset))
            bookmarks.push_back(std::to_string(sqlite3_column_int64(find_.get(), 0)));
        return bookmarks;
    }

  private:
    sqlite3* db() const { return connection_->handle; }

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
    Statement update_, key_, find_;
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
