// SPDX-License-Identifier: MIT
#include "runtime/fleet/definition_observer.h"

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
        changed.swap(pending);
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
        before_ = definitionOf(*target_);
        set_.clear();
    }
    void setField(const std::string& column, const Variant& value) override {
        target_->setField(column, value);
        set_[upperCase(column)] = value;
    }
    void update() override {
        target_->update();
        if (!before_) return;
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
            return;
        }
        const DefinitionValues& old = before_->values;
        if (after.key == before_->key && after.values.min == old.min &&
            after.values.max == old.max && after.values.pass == old.pass)
            return;
        changes_->stored(std::move(after));
        before_.reset();
    }

  private:
    std::unique_ptr<host::Recordset> target_;
    std::shared_ptr<Changes> changes_;
    std::optional<StoredDefinition> before_;
    std::map<std::string, Variant> set_;
};

// A checked write of PRESET_DEFS rows: the row as it was read and as it is written, by
// the names of the writer's columns.
class ObservedRowWriter : public host::RowWriter {
  public:
    ObservedRowWriter(std::unique_ptr<host::RowWriter> target, std::shared_ptr<Changes> changes,
                      std::vector<std::string> keyColumns, std::vector<std::string> valueColumns)
        : target_(std::move(target)),
          changes_(std::move(changes)),
          keyColumns_(std::move(keyColumns)),
          valueColumns_(std::move(valueColumns)) {}

    Outcome write(const std::string& bookmark, const std::vector<Variant>& key,
                  const std::vector<Variant>& before, const std::vector<Variant>& after) override {
        const Outcome outcome = target_->write(bookmark, key, before, after);
        if (outcome != Outcome::Written) return outcome;
        const std::optional<StoredDefinition> old = definitionOf(key, before);
        const std::optional<StoredDefinition> written = definitionOf(key, after);
        if (old && written &&
            (written->key != old->key || written->values.min != old->values.min ||
             written->values.max != old->values.max || written->values.pass != old->values.pass))
            changes_->stored(*written);
        return outcome;
    }
    std::vector<std::string> find(const std::vector<Variant>& key,
                                  const std::vector<Variant>& before) override {
        return target_->find(key, before);
    }

  private:
    // The cell of `column` among the key's and the values' cells.
    std::optional<Variant> cell(const std::string& column, const std::vector<Variant>& key,
                                const std::vector<Variant>& values) const {
        for (std::size_t i = 0; i < keyColumns_.size() && i < key.size(); ++i)
            if (equalsIgnoringCase(keyColumns_[i], column)) return key[i];
        for (std::size_t i = 0; i < valueColumns_.size() && i < values.size(); ++i)
            if (equalsIgnoringCase(valueColumns_[i], column)) return values[i];
        return std::nullopt;
    }

    std::optional<StoredDefinition> definitionOf(const std::vector<Variant>& key,
                                                 const std::vector<Variant>& values) const {
        try {
            auto of = [&](const char* column) {
                const std::optional<Variant> found = cell(column, key, values);
                if (!found) throw Failure(3265, "Item not found in this collection.");
                return *found;
            };
            StoredDefinition d;
            d.machineType = of("machine_type").toString();
            d.key = {of("var_name").toString(), of("offset_or_bitno").toInteger()};
            d.values = {of("Min").toDouble(), of("Max").toDouble(), of("Pass").toInteger(),
                        of("abs_min").toDouble(), of("abs_max").toDouble()};
            return d;
        } catch (const Failure&) {
            return std::nullopt;  // a row the fleet cannot name is not shared
        }
    }

    std::unique_ptr<host::RowWriter> target_;
    std::shared_ptr<Changes> changes_;
    std::vector<std::string> keyColumns_, valueColumns_;
};

class ObservedDatabase : public host::Database {
  public:
    ObservedDatabase(std::unique_ptr<host::Database> target,
                     std::shared_ptr<DefinitionObserver::Listener> listener)
        : target_(std::move(target)), changes_(std::make_shared<Changes>()) {
        changes_->listener = std::move(listener);
    }

    std::unique_ptr<host::Recordset> openRecordset(
        const std::string& sql, const std::vector<std::string>& parameters) override {
        auto rows = target_->openRecordset(sql, parameters);
        if (upperCase(sql).find("PRESET_DEFS") == std::string::npos) return rows;
        return std::make_unique<ObservedRecordset>(std::move(rows), changes_);
    }
    std::unique_ptr<host::RowWriter> openRowWriter(
        const std::string& table, const std::vector<std::string>& keyColumns,
        const std::vector<std::string>& valueColumns) override {
        auto writer = target_->openRowWriter(table, keyColumns, valueColumns);
        if (!equalsIgnoringCase(table, "PRESET_DEFS")) return writer;
        return std::make_unique<ObservedRowWriter>(std::move(writer), changes_, keyColumns,
                                                   valueColumns);
    }
    void beginTrans() override {
        target_->beginTrans();
        changes_->inTransaction = true;
    }
    void commitTrans() override {
        target_->commitTrans();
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
