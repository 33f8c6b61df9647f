// SPDX-License-Identifier: MIT
#pragma once
// The journal's file read as another process reads it: through a connection of its own,
// never in the writer's way (WAL), never creating the file. The engineer's view reads only
// the rows it shows, newest first, by their ids.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/sqlite_statement.h"

namespace velkaro::runtime {

struct JournalRow;

// The rows a view shows; an empty field takes every row.
struct JournalFilter {
    std::string kind;      // the kind, exactly
    std::string target;    // a part of the target (a setting, a variable, a file)
    std::string panel;     // the panel, exactly
    std::string from, to;  // the first and the last time taken, "YYYY-MM-DD hh:mm:ss"
    bool operator==(const JournalFilter&) const = default;
};

class JournalReader {
  public:
    // A file that does not exist reads as a journal without rows. Throws Failure 75 naming
    // the file when it exists and cannot be read (as does every read below).
    explicit JournalReader(std::string path);

    // The ids of at most `count` rows that `filter` takes below id `before` (0: from the
    // newest on), newest first.
    std::vector<std::int64_t> ids(const JournalFilter& filter, std::int64_t before, int count);
    // The rows that `filter` takes with ids from `oldest` to `newest`, newest first.
    std::vector<JournalRow> rows(const JournalFilter& filter, std::int64_t oldest,
                                 std::int64_t newest);
    // Each row that `filter` takes with an id above `after`, oldest first; stops when `each`
    // returns false.
    void forEach(const JournalFilter& filter, std::int64_t after,
                 const std::function<bool(const JournalRow&)>& each);
    // The id of the newest row, 0 for none.
    std::int64_t lastId();

  private:
    // The statement of `select` with the filter's conditions and `rest` after them, its
    // parameters bound from 1 on; returns the next parameter's number in `next`.
    sqlite::Statement query(const std::string& select, const JournalFilter& filter,
                            const std::string& rest, int& next);

    std::string path_;
    sqlite::Connection db_;  // none for a file that does not exist
};

}  // namespace velkaro::runtime
