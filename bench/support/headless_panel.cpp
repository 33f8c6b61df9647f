// SPDX-License-Identifier: MIT
#include "support/headless_panel.h"

#include <QMetaObject>
#include <chrono>
#include <iostream>
#include <map>

#include "base/failure.h"
#include "runtime/assembly/fleet_transport.h"
#include "runtime/core/sqlite_database.h"
#include "runtime/core/variable_store.h"
#include "runtime/fleet/definition_observer.h"
#include "runtime/fleet/fleet_client.h"
#include "runtime/journal/journal.h"
#include "runtime/journal/journaled_definitions.h"
#include "runtime/timedated/system_clock_real.h"
#include "storage/preset_rows_read.h"

namespace velkaro::bench {

namespace fs = std::filesystem;
namespace fleet = runtime::fleet;
using fleet::DefinitionKey;
using fleet::DefinitionValues;

namespace {

// The written columns' places in kPresetWrittenColumns.
enum Cell { kAbsMax, kAbsMin, kOffset, kMax, kMin, kPass };

// The definitions of machine type 0 in one database file, each written into the row it was
// read from while that row still holds what was read, in a transaction of its own.
class RowCheckedDefinitions : public fleet::DefinitionStore {
  public:
    RowCheckedDefinitions(host::Databases& databases, host::DefinitionObserver& observer,
                          std::string file, HeadlessPanel::Stored stored)
        : databases_(databases),
          observer_(observer),
          file_(std::move(file)),
          stored_(std::move(stored)) {
        // The rows are read once, here; read() answers from memory and write() compares against
        // these cells, so neither queries the table again.
        const auto database = databases_.open(file_);
        const auto rows =
            database->openRecordset("SELECT * FROM PRESET_DEFS WHERE machine_type = ?", {"0"});
        for (; !rows->eof(); rows->moveNext()) {
            Row row{rows->bookmark(), {rows->field("machine_type"), rows->field("var_name")}, {}};
            // Cells follow the order of kPresetWrittenColumns, which the Cell enumerators must
            // match.
            for (const std::string& column : kPresetWrittenColumns)
                row.cells.push_back(rows->field(column));
            // A definition is found by variable name and offset; a later row with the same pair
            // replaces the earlier one. The key is built before the assignment empties row, since
            // std::move itself moves nothing.
            rows_[{row.key[1].toString(), row.cells[kOffset].toInteger()}] = std::move(row);
        }
        database->close();
    }

    std::optional<DefinitionValues> read(const DefinitionKey& key) override {
        const auto found = rows_.find(key);
        if (found == rows_.end()) return std::nullopt;
        const std::vector<Variant>& c = found->second.cells;
        // DefinitionValues takes min, max, pass and then the absolute limits, an order unlike that
        // of the cells, hence the indexing by name.
        return DefinitionValues{c[kMin].toDouble(), c[kMax].toDouble(), c[kPass].toInteger(),
                                c[kAbsMin].toDouble(), c[kAbsMax].toDouble()};
    }

    // Returns false for an unknown key, an outcome other than Written, or a Failure from the
    // database. In those cases the cells in memory stay as they were, and neither observer_ nor
    // stored_ is told.
    bool write(const DefinitionKey& key, const DefinitionValues& values) override {
        const auto found = rows_.find(key);
        if (found == rows_.end()) return false;
        Row& row = found->second;
        // Starting from a copy keeps the offset and the absolute limits as read; only min, max and
        // pass are taken from values.
        std::vector<Variant> after = row.cells;
        after[kMin] = values.min;
        after[kMax] = values.max;
        after[kPass] = values.pass;
        try {
            const auto database = databases_.open(file_);
            database->beginTrans();
            const auto outcome =
                database->openRowWriter("PRESET_DEFS", kPresetKeyColumns, kPresetWrittenColumns)
                    ->write(row.bookmark, row.key, row.cells, after);
            database->commitTrans();
            database->close();
            if (outcome != host::RowWriter::Outcome::Written) return false;
        } catch (const Failure& failure) {
            std::cerr << file_ << ": " << failure.description << "\n";
            return false;
        }
        // Told as the page's write-back tells what it stored.
        observer_.definitionsWritten({{row.key[0], row.key[1], fields(row.cells), fields(after)}});
        // Replaced only after the observer got both old and new fields. From here on read()
        // returns the new values and the next write expects to find them in the row.
        row.cells = std::move(after);
        stored_(key, values);
        return true;
    }

  private:
    // Filled by position: offset first, then min, max, pass and the absolute limits, which again
    // differs from the order of Cell.
    static host::DefinitionFields fields(const std::vector<Variant>& c) {
        return {c[kOffset], c[kMin], c[kMax], c[kPass], c[kAbsMin], c[kAbsMax]};
    }
    struct Row {
        std::string bookmark;
        std::vector<Variant> key, cells;
    };
    host::Databases& databases_;
    host::DefinitionObserver& observer_;
    std::string file_;
    HeadlessPanel::Stored stored_;
    std::map<DefinitionKey, Row> rows_;
};

fleet::FleetSettings lineSettings(const std::string& name, int port) {
    fleet::FleetSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.machineType = "TX400";
    s.panel = name;
    return s;
}

std::int64_t wallClockMs() {
    using namespace std::chrono;
    // Wall time can jump when the system clock is set, so settle() measures its deadline with
    // steady_clock instead.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void reportToStandardError(const std::string& description) {
    std::cerr << description << "\n";
}

}  // namespace

// Declared in the order they are made: each refers only to those above it.
struct HeadlessPanel::Parts {
    Parts(const std::string& name, int port, const fs::path& directory, Stored stored)
        : journal((directory / "velkaro-journal.db").string(), name, clock, variables,
                  [](const Failure& failure) { reportToStandardError(failure.description); }),
          store(sqlite, writes, (directory / "Velkaro.mdb").string(), std::move(stored)),
          ledger((directory / "fleet-ledger.db").string()),
          settings(lineSettings(name, port)),
          transport(runtime::makeFleetTransport(settings, "")),
          client(settings, *transport, store, ledger, journal, wallClockMs, reportToStandardError) {
        // What the database stored, the fleet shares, as the panel's link does.
        observed.setListener([this](const std::vector<fleet::StoredDefinition>& rows) {
            // The store holds rows of machine type 0 only, so stored rows of other types are not
            // passed to the client.
            for (const fleet::StoredDefinition& row : rows)
                if (row.machineType == "0") client.definitionStored(row.key, row.values);
        });
        client.onArrival = [this] { client.storeArrivals(); };
    }

    // Members are destroyed in reverse, so the client goes before the transport, ledger, store and
    // journal it was given.
    runtime::SqliteDatabases sqlite;
    runtime::DefinitionWrites writes;
    fleet::DefinitionObserver observed{writes};
    runtime::VariableStore variables;
    runtime::RealSystemClock clock;
    runtime::Journal journal;
    // Not called by name anywhere; it is kept for the link it makes between writes and journal.
    runtime::JournaledDefinitions journaled{writes, journal};
    RowCheckedDefinitions store;
    fleet::Ledger ledger;
    fleet::FleetSettings settings;
    std::unique_ptr<fleet::Transport> transport;
    fleet::FleetClient client;
};

HeadlessPanel::HeadlessPanel(const std::string& name, int port, const fs::path& directory,
                             Stored stored)
    : context_(std::make_unique<QObject>()) {
    fs::create_directories(directory);
    // The copy must precede Parts, whose store reads the rows as it is constructed. An existing
    // database is overwritten, while a journal or ledger already in the directory is left alone.
    fs::copy_file(fs::path(VELKARO_DEMO_PROJECT) / "Velkaro" / "Velkaro.mdb",
                  directory / "Velkaro.mdb", fs::copy_options::overwrite_existing);
    context_->moveToThread(&thread_);
    // The event loop must run before the first onThread(), which waits for it to take up the call.
    thread_.start();
    // Capturing by reference works because onThread() returns only after the work is done. Parts
    // is made, used and destroyed on thread_ alone.
    onThread([&] {
        parts_ = std::make_unique<Parts>(name, port, directory, std::move(stored));
        parts_->client.start();
    });
}

HeadlessPanel::~HeadlessPanel() {
    // Edits queued earlier run first, as calls to one context are handled in the order they were
    // posted, so none of them meets an empty parts_.
    onThread([this] {
        parts_->client.stop();
        parts_.reset();
    });
    // Deleted on its own thread, when the thread ends.
    context_.release()->deleteLater();
    thread_.quit();
    // A QThread must not be destroyed while it still runs.
    thread_.wait();
}

// Never call this from thread_ itself: it would wait for a call that only its own event loop could
// run, and deadlock.
void HeadlessPanel::onThread(const std::function<void()>& work) {
    QMetaObject::invokeMethod(context_.get(), work, Qt::BlockingQueuedConnection);
}

// Returns before the write happens, so key and values are copied into the call. The result of
// write() is dropped; a caller learns of success only through the Stored callback.
void HeadlessPanel::edit(const DefinitionKey& key, const DefinitionValues& values) {
    QMetaObject::invokeMethod(
        context_.get(), [this, key, values] { parts_->store.write(key, values); },
        Qt::QueuedConnection);
}

// Edits made before this call are written before the sync begins, since both go through the same
// queue. The state is polled at least once, even when ms is 0.
bool HeadlessPanel::settle(int ms) {
    onThread([this] { parts_->client.beginSync(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        bool settled = false;
        onThread([&] { settled = parts_->client.settled(); });
        // The state is read before the clock, so a poll that finds the client settled returns true
        // even past the deadline. With ms at 5, polls run about 1 ms apart and the first unsettled
        // one at or after 5 ms returns false.
        if (settled || std::chrono::steady_clock::now() >= deadline) return settled;
        QThread::msleep(1);
    }
}

}  // namespace velkaro::bench
