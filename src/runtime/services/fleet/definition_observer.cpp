/*
 * Wraps a database so that edits to preset definitions reach a listener once they are stored. A
 * recordset remembers the row at edit(), collects the fields set, and at update() works out the
 * changed definition. It passes this to the Changes object it shares with its database, which
 * calls the listener at once or, inside a transaction, holds the edit until commitTrans().
 * Rollback and close drop what is still held.
 */
#include "runtime/services/fleet/definition_observer.h"

#include <map>
#include <optional>

#include "base/failure.h"
#include "base/text.h"

namespace velkaro::runtime::fleet {

namespace {

// The edits stored through one database, handed on when they are committed.
struct Changes {
    std::shared_ptr<DefinitionObserver::Listener> listener;
    bool inTransaction = false;
    std::vector<StoredDefinition> pending;

    void stored(StoredDefinition row) {
        pending.push_back(std::move(row));
        if (!inTransaction) handOn();
    }
    void handOn() {
        std::vector<StoredDefinition> changed;
        // Emptied before the call, so that an edit stored by the listener itself starts a fresh
        // list and nothing is told twice.
        changed.swap(pending);
        // Without a listener the edits are dropped, not saved for a later one.
        if (!changed.empty() && *listener) (*listener)(changed);
    }
};

std::optional<StoredDefinition> definitionOf(host::Recordset& rows) {
    try {
        StoredDefinition d;
        d.machineType = rows.field("machine_type").toString();
        d.key = {rows.field("var_name").toString(), rows.field("offset_or_bitno").toInteger()};
        d.values = {rows.field("Min").toDouble(), rows.field("Max").toDouble(),
                    rows.field("Pass").toInteger(), rows.field("abs_min").toDouble(),
                    rows.field("abs_max").toDouble()};
        return d;
    } catch (const Failure&) {
        return std::nullopt;  // a row the fleet cannot name is not shared
    }
}

class ObservedRecordset : public host::Recordset {
  public:
    ObservedRecordset(std::unique_ptr<host::Recordset> target, std::shared_ptr<Changes> changes)
        : target_(std::move(target)), changes_(std::move(changes)) {}

    bool eof() override { return target_->eof(); }
    void moveNext() override { target_->moveNext(); }
    void move(int rows, const std::string& bookmark) override { target_->move(rows, bookmark); }
    std::vector<std::string> columns() override { return target_->columns(); }
    int columnIndex(const std::string& column) override { return target_->columnIndex(column); }
    Variant field(const std::string& column) override { return target_->field(column); }
    Variant field(int column) override { return target_->field(column); }
    std::string bookmark() override { return target_->bookmark(); }
    void setBookmark(const std::string& bookmark) override { target_->setBookmark(bookmark); }
    void close() override { target_->close(); }

    void edit() override {
        target_->edit();
        // Read now because update() needs the old values to tell whether anything changed. A row
        // that cannot be read leaves this empty, and its update goes unreported.
        before_ = definitionOf(*target_);
        set_.clear();
    }
    void setField(const std::string& column, const Variant& value) override {
        target_->setField(column, value);
        // Upper case makes "Min" and "MIN" one entry, whose last value counts, and fits the names
        // compared in update().
        set_[upperCase(column)] = value;
    }
    void update() override {
        // The target stores first: if it throws, nothing is reported.
        target_->update();
        if (!before_) return;
        // Starts from the old row, so with only Max set, the report still carries the old Min and
        // Pass.
        StoredDefinition after = *before_;
        try {
            for (const auto& [column, value] : set_) {
                if (column == "MIN") after.values.min = value.toDouble();
                if (column == "MAX") after.values.max = value.toDouble();
                if (column == "PASS") after.values.pass = value.toInteger();
                if (column == "ABS_MIN") after.values.absMin = value.toDouble();
                if (column == "ABS_MAX") after.values.absMax = value.toDouble();
                if (column == "OFFSET_OR_BITNO") after.key.offset = value.toInteger();
            }
        } catch (const Failure&) {
            // A value that does not convert loses only the report; the target has already taken
            // the update.
            return;
        }
        const DefinitionValues& old = before_->values;
        // Setting Min from 5 to 5 again, with nothing else changed, is no news for the listener.
        if (after.key == before_->key && after.values.min == old.min &&
            after.values.max == old.max && after.values.pass == old.pass)
            return;
        changes_->stored(std::move(after));
        // A second update() without a new edit() then reports nothing.
        before_.reset();
    }

  private:
    std::unique_ptr<host::Recordset> target_;
    std::shared_ptr<Changes> changes_;
    std::optional<StoredDefinition> before_;
    std::map<std::string, Variant> set_;
};

class ObservedDatabase : public host::Database {
  public:
    ObservedDatabase(std::unique_ptr<host::Database> target,
                     std::shared_ptr<DefinitionObserver::Listener> listener)
        : target_(std::move(target)), changes_(std::make_shared<Changes>()) {
        changes_->listener = std::move(listener);
    }

    std::unique_ptr<host::Recordset> openRecordset(const std::string& sql) override {
        auto rows = target_->openRecordset(sql);
        // The table name is looked for anywhere in the statement, in any letter case; other
        // recordsets are returned unwrapped.
        if (upperCase(sql).find("PRESET_DEFS") == std::string::npos) return rows;
        return std::make_unique<ObservedRecordset>(std::move(rows), changes_);
    }
    void beginTrans() override {
        target_->beginTrans();
        changes_->inTransaction = true;
    }
    void commitTrans() override {
        // If the commit throws, the edits stay pending and the listener is not called.
        target_->commitTrans();
        // Cleared before handing on, so an edit the listener stores through this database is
        // passed on at once instead of waiting.
        changes_->inTransaction = false;
        changes_->handOn();
    }
    void rollback() override {
        target_->rollback();
        changes_->inTransaction = false;
        changes_->pending.clear();
    }
    void close() override {
        target_->close();
        changes_->inTransaction = false;
        changes_->pending.clear();
    }

  private:
    std::unique_ptr<host::Database> target_;
    std::shared_ptr<Changes> changes_;
};

}  // namespace

std::unique_ptr<host::Database> DefinitionObserver::open(const std::string& fullPath) {
    return std::make_unique<ObservedDatabase>(target_.open(fullPath), listener_);
}

}  // namespace velkaro::runtime::fleet
