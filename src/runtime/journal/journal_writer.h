// SPDX-License-Identifier: MIT
#pragma once
// The journal's writer, on a thread of its own so that the page never waits for the disk,
// a checkpoint or another writer: each batch (the rows of one action) is committed as one
// transaction of the journal's file (WAL, synchronous=FULL: durable at its commit, never
// held up by a reader). A batch that cannot be written yet is kept, in order, and tried
// again; each failure is told once, and again when it returns after a write succeeded.
// The oldest rows beyond the journal's limits are moved to a dated archive file beside it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/failure.h"
#include "runtime/journal/journal_settings.h"

namespace velkaro::runtime {

struct JournalRow;
using JournalBatch = std::vector<JournalRow>;

class JournalWriter {
  public:
    // The batches that may wait for the writer before write() waits for room.
    static constexpr std::size_t kQueueBound = 64;
    // The rows kept while the file refuses them; beyond, the oldest are given up (told).
    static constexpr std::size_t kKeptRowsBound = 100'000;
    // How long a failed write waits before it is tried again.
    static constexpr int kRetryMs = 1000;
    // How often (in rows written) the limits are checked, besides at the first write.
    static constexpr std::int64_t kLimitCheckRows = 1000;

    // `failed` is called, on the writer's thread or write()'s, with each failure to tell.
    JournalWriter(std::string path, JournalLimits limits,
                  std::function<void(const Failure&)> failed);
    // Tries once more what is kept, then stops.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Queues `batch` (rows without ids) to be written in one transaction; waits while
    // kQueueBound batches wait for a writer that is not failing.
    void write(JournalBatch batch);
    // Waits until every batch queued so far is written, or a try at them failed.
    void settle();
    // The archive file of the rows archived on `day` ("YYYY-MM-DD").
    std::string archivePath(const std::string& day) const;

  private:
    struct Connection;

    void run();
    // Writes the batches from the front, one transaction each, removing those written;
    // returns the failure that stopped it.
    std::optional<Failure> store(std::deque<JournalBatch>& batches);
    void archiveBeyondLimits(const std::string& newestTime);

    const std::string path_;
    const JournalLimits limits_;
    std::function<void(const Failure&)> failed_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<JournalBatch> waiting_;  // queued and kept, oldest first
    std::size_t waitingRows_ = 0;
    bool busy_ = false, failing_ = false, hurry_ = false, stopping_ = false;
    std::uint64_t failedTries_ = 0;
    std::string told_;  // the failure told last, until a write succeeds

    std::unique_ptr<Connection> db_;  // the writer thread's own
    std::int64_t sinceLimitCheck_ = kLimitCheckRows;

    std::thread thread_;
};

}  // namespace velkaro::runtime
