// SPDX-License-Identifier: MIT
#include "runtime/journal/journaled_databases.h"

#include <map>

#include "base/text.h"

namespace velkaro::runtime {

namespace {

// The table of "SELECT ... FROM <T> [WHERE ...]", without brackets or quotes.
std::string tableOf(const std::string& sql) {
    const std::string upper = upperCase(sql);
    const std::size_t from = upper.find(" FROM ");
    std::string table(trimBlanksAndTabs(from == std::string::npos ? sql : sql.substr(from + 6)));
    table = table.substr(0, table.find_first_of(" \t;"));
    if (table.size() >= 2 && (table.front() == '[' || table.front() == '"'))
        table = table.substr(1, table.size() - 2);
    return table;
}

struct Caseless {
    bool operator()(const std::string& a, const std::string& b) const {
        return upperCase(a) < upperCase(b);
    }
};
using Row = std::map<std::string, Variant, Caseless>;

class JournaledDatabase;

// The change of a row of `table` whose cells were `beforeCells` and whose columns `edits` were
// written: the columns that changed, before and after; one of no kind when none did.
Change changeOf(const std::string& table, const std::string& bookmark, const Row& beforeCells,
                const Row& edits) {
    DefinitionFields before, after;
    for (const auto& [column, value] : edits) {
        const auto was = beforeCells.find(column);
        // Cells compare as printed: the page writes a Double where the column reads an Integer.
        if (was != beforeCells.end() && printed(was->second) == printed(value)) continue;
        before.emplace_back(column, was == beforeCells.end() ? Variant() : was->second);
        after.emplace_back(column, value);
    }
    if (before.empty()) return {};
    Change row = definitionChange(table + " " + bookmark, before, after);
    row.kind = "row";
    return row;
}

class JournaledRecordset : public host::RecordsetWrapper {
  public:
    JournaledRecordset(std::unique_ptr<host::Recordset> rows, std::string table,
                       JournaledDatabase& database)
        : RecordsetWrapper(std::move(rows)), table_(std::move(table)), database_(database) {}

    void edit() override {
        target().edit();
        before_ = currentRow();
        bookmark_ = target().bookmark();
        edits_.clear();
    }
    void setField(const std::string& column, const Variant& value) override {
        target().setField(column, value);
        edits_[column] = value;
    }
    void update() override;

  private:
    // The current row's cells by column; a cell that cannot be read (a BLOB) is left out.
    Row currentRow() {
        Row row;
        const std::vector<std::string> names = target().columns();
        for (std::size_t i = 0; i < names.size(); ++i) {
            try {
                row[names[i]] = target().field(static_cast<int>(i));
            } catch (const Failure&) {
            }
        }
        return row;
    }
    std::string table_;
    JournaledDatabase& database_;
    Row before_, edits_;
    std::string bookmark_;
};

// The page's checked writes are its definitions, which the journal hears of from the host's
// definition observer (journaled_definitions.h): they pass unrecorded.
class JournaledDatabase : public host::DatabaseWrapper {
  public:
    JournaledDatabase(std::unique_ptr<host::Database> database, Journal& journal)
        : DatabaseWrapper(std::move(database)), journal_(journal) {}

    std::unique_ptr<host::Recordset> openRecordset(
        const std::string& sql, const std::vector<std::string>& parameters) override {
        return std::make_unique<JournaledRecordset>(target().openRecordset(sql, parameters),
                                                    tableOf(sql), *this);
    }
    void beginTrans() override {
        target().beginTrans();
        inTransaction_ = true;
    }
    void commitTrans() override {
        target().commitTrans();
        inTransaction_ = false;
        journal_.record(std::exchange(pending_, {}));
    }
    void rollback() override {
        target().rollback();
        forget();
    }
    void close() override {
        target().close();
        forget();  // closing rolls back a transaction still open
    }

    // A change stored by an update: recorded now, or at the commit of the transaction.
    void updated(Change change) {
        if (inTransaction_) {
            pending_.push_back(std::move(change));
        } else {
            journal_.record(change);
        }
    }

  private:
    void forget() {
        inTransaction_ = false;
        pending_.clear();
    }

    Journal& journal_;
    bool inTransaction_ = false;
    std::vector<Change> pending_;
};

void JournaledRecordset::update() {
    target().update();
    Change made = changeOf(table_, bookmark_, before_, edits_);
    if (!made.kind.empty()) database_.updated(std::move(made));
    edits_.clear();
}

}  // namespace

std::unique_ptr<host::Database> JournaledDatabases::open(const std::string& fullPath) {
    return std::make_unique<JournaledDatabase>(target().open(fullPath), journal_);
}

}  // namespace velkaro::runtime
