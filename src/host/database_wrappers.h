// SPDX-License-Identifier: MIT
#pragma once
// Forwarding bases of the database interfaces: each passes every call on to the object it
// wraps, so that a decorator (the journal's) or a test's fault overrides only the calls it
// changes. A wrapped database, query or writer is owned; the wrapped Databases is not.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/database.h"

namespace velkaro::host {

// Forwards database calls layer by layer, from opening a file through its queries and row writers
// down to single cells. Objects that the target opens are handed back just as they come, so a
// decorator that wants to see the calls on rows must override openRecordset or openRowWriter and
// wrap the result itself, and likewise open for databases. Derived classes reach the wrapped
// object through target(), and the wrappers keep no state besides it.
class RecordsetWrapper : public Recordset {
  public:
    // The pointer must not be null, since the forwarding methods dereference it without a check.
    explicit RecordsetWrapper(std::unique_ptr<Recordset> target) : target_(std::move(target)) {}

    bool eof() override { return target_->eof(); }
    void moveNext() override { target_->moveNext(); }
    void move(int rows, const std::string& bookmark) override { target_->move(rows, bookmark); }
    std::vector<std::string> columns() override { return target_->columns(); }
    int columnIndex(const std::string& column) override { return target_->columnIndex(column); }
    // Each overload goes straight to its counterpart in the target, so a subclass that changes
    // cell values must override both, or reads by number will bypass the change.
    Variant field(const std::string& column) override { return target_->field(column); }
    Variant field(int column) override { return target_->field(column); }
    std::string bookmark() override { return target_->bookmark(); }
    void setBookmark(const std::string& bookmark) override { target_->setBookmark(bookmark); }
    void edit() override { target_->edit(); }
    void setField(const std::string& column, const Variant& value) override {
        target_->setField(column, value);
    }
    void update() override { target_->update(); }
    void close() override { target_->close(); }

  protected:
    Recordset& target() { return *target_; }

  private:
    std::unique_ptr<Recordset> target_;
};

class RowWriterWrapper : public RowWriter {
  public:
    explicit RowWriterWrapper(std::unique_ptr<RowWriter> target) : target_(std::move(target)) {}

    // Changed and Missing come back as ordinary results; a Failure thrown by the target passes
    // through uncaught.
    Outcome write(const std::string& bookmark, const std::vector<Variant>& key,
                  const std::vector<Variant>& before, const std::vector<Variant>& after) override {
        return target_->write(bookmark, key, before, after);
    }
    std::vector<std::string> find(const std::vector<Variant>& key,
                                  const std::vector<Variant>& before) override {
        return target_->find(key, before);
    }

  protected:
    RowWriter& target() { return *target_; }

  private:
    std::unique_ptr<RowWriter> target_;
};

class DatabaseWrapper : public Database {
  public:
    explicit DatabaseWrapper(std::unique_ptr<Database> target) : target_(std::move(target)) {}

    // The default for parameters belongs to the base declaration: calls through Database may omit
    // the argument, calls through DatabaseWrapper must pass it.
    std::unique_ptr<Recordset> openRecordset(const std::string& sql,
                                             const std::vector<std::string>& parameters) override {
        return target_->openRecordset(sql, parameters);
    }
    std::unique_ptr<RowWriter> openRowWriter(
        const std::string& table, const std::vector<std::string>& keyColumns,
        const std::vector<std::string>& valueColumns) override {
        return target_->openRowWriter(table, keyColumns, valueColumns);
    }
    void beginTrans() override { target_->beginTrans(); }
    void commitTrans() override { target_->commitTrans(); }
    void rollback() override { target_->rollback(); }
    void close() override { target_->close(); }

  protected:
    Database& target() { return *target_; }

  private:
    std::unique_ptr<Database> target_;
};

class DatabasesWrapper : public Databases {
  public:
    // Keeps only a reference, so the caller must let the target outlive this wrapper.
    explicit DatabasesWrapper(Databases& target) : target_(target) {}

    std::unique_ptr<Database> open(const std::string& fullPath) override {
        return target_.open(fullPath);
    }

  protected:
    Databases& target() { return target_; }

  private:
    Databases& target_;
};

}  // namespace velkaro::host
