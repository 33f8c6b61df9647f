// SPDX-License-Identifier: MIT
#include "runtime/journal/journal_writer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "runtime/core/local_time.h"
#include "runtime/core/sqlite_file.h"
#include "runtime/core/sqlite_statement.h"
#include "runtime/journal/journal.h"

namespace velkaro::runtime {

namespace {

// Hands batches of rows from callers to one writer thread, which inserts them into a SQLite table.
// write() queues under mutex_; run() takes the whole queue, lets store() write it with the lock
// released, and puts what is left back in front. Callers, settle() and the thread all wait on
// changed_, so they wake each other with notify_all. Once enough rows are written, store() has
// archiveBeyondLimits() move old ones to a second file. The database connection is used on the
// writer thread alone and needs no lock.
constexpr const char* kSource = "Velkaro.Journal";
// The rows moved to the archive in one transaction.
constexpr int kArchiveChunk = 10'000;

// The journal's table; an archive holds the same.
constexpr const char* kColumns =
    " (id INTEGER PRIMARY KEY,"
    " time TEXT NOT NULL, panel TEXT NOT NULL, level TEXT NOT NULL, machine TEXT NOT NULL,"
    " kind TEXT NOT NULL, target TEXT NOT NULL, old_value TEXT NOT NULL,"
    " new_value TEXT NOT NULL, source TEXT NOT NULL)";

// The id is left out, so SQLite assigns it; the order of the columns must match the values array
// in store().
constexpr const char* kInsert =
    "INSERT INTO journal (time, panel, level, machine, kind, target, old_value, new_value,"
    " source) VALUES (?,?,?,?,?,?,?,?,?)";

Failure unwritable(const std::string& path, const std::string& reason) {
    return {75, "The journal '" + path + "' can not be written: " + reason, kSource};
}

// The moment `days` days before the journal time `time` ("YYYY-MM-DD hh:mm:ss"); "" for a
// time that is none.
std::string daysBefore(const std::string& time, int days) {
    // sscanf returns how many fields it filled, so anything short of all six counts as no time.
    host::DateTime m;
    if (std::sscanf(time.c_str(), "%d-%d-%d %d:%d:%d", &m.year, &m.month, &m.day, &m.hour,
                    &m.minute, &m.second) != 6)
        return {};
    // The 64-bit factor matters: in a 32-bit int the product would overflow from 24,856 days on.
    return formatMoment(localMoment(secondsSinceEpoch(m) - std::int64_t{days} * 86'400));
}

}  // namespace

// Members are destroyed in reverse order, so the statement goes before the connection it was
// prepared on.
struct JournalWriter::Connection {
    sqlite::Connection db;
    sqlite::Statement insert;
};

// The thread starts inside the initializer list; thread_ is declared last in the class so that
// run() finds the other members already constructed.
JournalWriter::JournalWriter(std::string path, JournalLimits limits,
                             std::function<void(const Failure&)> failed)
    : path_(std::move(path)),
      limits_(limits),
      failed_(std::move(failed)),
      thread_([this] { run(); }) {}

JournalWriter::~JournalWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes the thread from its retry wait too, so stopping does not sit out the rest of kRetryMs.
    changed_.notify_all();
    thread_.join();
}

// Only the last extension is dropped: "data/journal.db" gives
// "data/journal-archive-YYYY-MM-DD.db".
std::string JournalWriter::archivePath(const std::string& day) const {
    const std::filesystem::path journal(path_);
    return (journal.parent_path() / (journal.stem().string() + "-archive-" + day + ".db")).string();
}

void JournalWriter::write(JournalBatch batch) {
    std::size_t givenUp = 0;
    {
        std::unique_lock lock(mutex_);
        // A failing writer lets callers through even when the queue is full, so they are not
        // blocked for as long as the file refuses rows; the row bound below then limits memory.
        changed_.wait(lock, [&] { return waiting_.size() < kQueueBound || failing_ || stopping_; });
        waitingRows_ += batch.size();
        waiting_.push_back(std::move(batch));
        // Whole batches go, oldest first, because a batch is one action. The newest stays even if
        // it alone exceeds the bound. waitingRows_ also counts rows store() is working on, which
        // can not be dropped here.
        while (waitingRows_ > kKeptRowsBound && waiting_.size() > 1) {
            givenUp += waiting_.front().size();
            waitingRows_ -= waiting_.front().size();
            waiting_.pop_front();
        }
    }
    changed_.notify_all();
    if (givenUp > 0)
        failed_(
            unwritable(path_, std::to_string(givenUp) + " rows that waited for it were given up"));
}

void JournalWriter::settle() {
    std::unique_lock lock(mutex_);
    // The count is noted before waiting, so that a failure from an earlier try does not end this
    // wait.
    const std::uint64_t tries = failedTries_;
    // Lets run() try at once instead of waiting for retryAt.
    hurry_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return (waiting_.empty() && !busy_) || failedTries_ != tries; });
    hurry_ = false;
}

void JournalWriter::run() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point retryAt;
    std::unique_lock lock(mutex_);
    for (;;) {
        // While failing, newly queued batches do not trigger a try; only the retry time, settle()
        // or stopping does.
        const auto due = [&] { return stopping_ || (!waiting_.empty() && (!failing_ || hurry_)); };
        if (failing_) {
            changed_.wait_until(lock, retryAt, due);
        } else {
            changed_.wait(lock, due);
        }
        // Stopping ends the loop only with an empty queue; otherwise the rows get one more try
        // first.
        if (waiting_.empty() && stopping_) return;
        if (waiting_.empty()) continue;
        std::deque<JournalBatch> work = std::move(waiting_);
        waiting_.clear();
        busy_ = true;
        // Unlocked during the disk work, so that write() can go on queueing.
        lock.unlock();
        const std::optional<Failure> failure = store(work);
        lock.lock();
        busy_ = false;
        // Counted afresh, since store() removed what it wrote and write() may have queued or
        // dropped batches meanwhile. The unwritten ones go first, which keeps the rows in order.
        waitingRows_ = 0;
        for (const JournalBatch& batch : work) waitingRows_ += batch.size();
        for (JournalBatch& batch : waiting_) {
            waitingRows_ += batch.size();
            work.push_back(std::move(batch));
        }
        waiting_ = std::move(work);
        failing_ = failure.has_value();
        // Told before settle() hears of the try, so that it finds the failure told.
        if (failure && failure->description != told_) {
            told_ = failure->description;
            // The callback runs without the lock, so it does not hold up write() or settle().
            lock.unlock();
            failed_(*failure);
            lock.lock();
        } else if (!failure) {
            told_.clear();
        }
        if (failure) {
            ++failedTries_;
            retryAt = Clock::now() + std::chrono::milliseconds(kRetryMs);
        }
        changed_.notify_all();
        if (failure && stopping_) return;  // the last try: what is kept is given up
    }
}

std::optional<Failure> JournalWriter::store(std::deque<JournalBatch>& batches) {
    try {
        // Opened at the first write and again after a failure. db_ is set only once the table and
        // the insert are ready, so a half-prepared connection is not kept.
        if (!db_) {
            auto opened = std::make_unique<Connection>();
            sqlite3*& db = opened->db.handle;
            const int rc = openSqliteFile(path_, SqliteAccess::Create, kSqliteBusyTimeoutMs, db);
            if (rc != SQLITE_OK)
                throw Failure(3000, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), kSource);
            // A reader never holds the writer up, and each commit is on the disk when it ends.
            sqlite::execute(db, "PRAGMA journal_mode=WAL", kSource);
            sqlite::execute(db, "PRAGMA synchronous=FULL", kSource);
            sqlite::execute(db,
                            ("CREATE TABLE IF NOT EXISTS journal" + std::string(kColumns)).c_str(),
                            kSource);
            opened->insert = sqlite::prepare(db, kInsert, kSource);
            db_ = std::move(opened);
        }
        sqlite3* db = db_->db.handle;
        while (!batches.empty()) {
            const JournalBatch& batch = batches.front();
            // IMMEDIATE takes the write lock at the start, so a file busy with another writer
            // fails here and not midway through the rows.
            sqlite::execute(db, "BEGIN IMMEDIATE", kSource);
            try {
                for (const JournalRow& row : batch) {
                    const std::string* values[] = {&row.time,    &row.panel, &row.level,
                                                   &row.machine, &row.kind,  &row.target,
                                                   &row.before,  &row.after, &row.source};
                    const sqlite::Reset reset(db_->insert.get());
                    for (int i = 0; i < 9; ++i)
                        sqlite3_bind_text(db_->insert.get(), i + 1, values[i]->c_str(),
                                          static_cast<int>(values[i]->size()), SQLITE_TRANSIENT);
                    sqlite::step(db, db_->insert.get(), kSource);
                }
                sqlite::execute(db, "COMMIT", kSource);
            } catch (...) {
                // The result is ignored so that the first failure is the one reported. The batch
                // is still at the front and will be tried again whole.
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            sinceLimitCheck_ += static_cast<std::int64_t>(batch.size());
            // Copied before pop_front() destroys the batch.
            const std::string newest = batch.empty() ? std::string() : batch.back().time;
            batches.pop_front();
            // The counter starts at kLimitCheckRows, so the first batch with a time triggers a
            // check. The batch is already committed and removed, so a failure while archiving does
            // not write it twice.
            if (sinceLimitCheck_ >= kLimitCheckRows && !newest.empty()) {
                sinceLimitCheck_ = 0;
                archiveBeyondLimits(newest);
            }
        }
        return std::nullopt;
    } catch (const Failure& failure) {
        // A connection that failed is opened afresh next time: the cause may be mended.
        db_.reset();
        return unwritable(path_, failure.description);
    }
}

// Moves the oldest rows, in id order, while they lie beyond KeepRows or before KeepDays.
void JournalWriter::archiveBeyondLimits(const std::string& newestTime) {
    sqlite3* db = db_->db.handle;
    // Times are compared as text, which works because "YYYY-MM-DD hh:mm:ss" sorts in order of
    // time.
    const std::string cutoff = daysBefore(newestTime, limits_.keepDays);
    for (;;) {
        // The last id of the next chunk that is due: by the count, or by the time.
        const sqlite::Statement due = sqlite::prepare(
            db,
            "SELECT max(id) FROM (SELECT id, time FROM journal ORDER BY id LIMIT ?1)"
            " WHERE id <= (SELECT max(id) FROM journal) - ?2 OR time < ?3",
            kSource);
        // Looks at the 10,000 lowest ids. With ids 1 to 1,025,000 and KeepRows=1000000, ids up to
        // 25,000 are due by count: two chunks of 10,000, one of 5,000, then max() over no rows
        // gives NULL and the loop ends.
        sqlite3_bind_int(due.get(), 1, kArchiveChunk);
        sqlite3_bind_int64(due.get(), 2, limits_.keepRows);
        sqlite3_bind_text(due.get(), 3, cutoff.c_str(), -1, SQLITE_TRANSIENT);
        if (!sqlite::step(db, due.get(), kSource) ||
            sqlite3_column_type(due.get(), 0) == SQLITE_NULL)
            return;
        // Everything up to this id moves, including a row with a later time that lies below it, as
        // after a change of the clock.
        const sqlite3_int64 last = sqlite3_column_int64(due.get(), 0);
        // The file is named after the day of the newest row, not the days of the rows moved into
        // it.
        const std::string archive = archivePath(newestTime.substr(0, 10));
        const sqlite::Statement attach = sqlite::prepare(db, "ATTACH ? AS archive", kSource);
        sqlite3_bind_text(attach.get(), 1, archive.c_str(), -1, SQLITE_TRANSIENT);
        sqlite::step(db, attach.get(), kSource);
        try {
            sqlite::execute(db, "BEGIN IMMEDIATE", kSource);
            sqlite::execute(
                db, ("CREATE TABLE IF NOT EXISTS archive.journal" + std::string(kColumns)).c_str(),
                kSource);
            // SELECT * keeps the ids and relies on both tables being made from kColumns.
            const sqlite::Statement move = sqlite::prepare(
                db, "INSERT INTO archive.journal SELECT * FROM main.journal WHERE id <= ?1",
                kSource);
            sqlite3_bind_int64(move.get(), 1, last);
            sqlite::step(db, move.get(), kSource);
            const sqlite::Statement remove =
                sqlite::prepare(db, "DELETE FROM main.journal WHERE id <= ?1", kSource);
            // The same bound as the copy, so exactly the copied rows are deleted.
            sqlite3_bind_int64(remove.get(), 1, last);
            sqlite::step(db, remove.get(), kSource);
            sqlite::execute(db, "COMMIT", kSource);
        } catch (...) {
            // ROLLBACK comes first because SQLite refuses to detach a database inside a
            // transaction.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "DETACH archive", nullptr, nullptr, nullptr);
            throw;
        }
        sqlite::execute(db, "DETACH archive", kSource);
    }
}

}  // namespace velkaro::runtime
