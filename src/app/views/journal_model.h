// SPDX-License-Identifier: MIT
#pragma once
// The journal of changes as a table model over its file, not a copy of it: newest first,
// it knows the ids of the rows fetched so far (more as the view scrolls on) and reads the
// rows it is asked to show a page at a time, keeping a few pages. A filter (kind, a part of
// the target, panel, time) selects the rows; the export streams them as CSV.

#include <QAbstractTableModel>
#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "runtime/journal/journal.h"
#include "runtime/journal/journal_reader.h"

namespace velkaro::app {

class JournalModel : public QAbstractTableModel {
  public:
    // The ids fetched at a time, the rows read at a time and the pages of rows kept.
    static constexpr int kFetchedIds = 1000;
    static constexpr int kPageRows = 100;
    static constexpr std::size_t kKeptPages = 8;

    // Reads the journal at `path` through a connection of its own. Throws Failure naming
    // the file when it exists and cannot be read.
    explicit JournalModel(const std::string& path, QObject* parent = nullptr);

    // Shows the rows that `filter` takes, from the newest.
    void setFilter(const runtime::JournalFilter& filter);
    const runtime::JournalFilter& filter() const { return filter_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Writes every row the filter takes, oldest first, as CSV to `path`, replacing it whole;
    // the rows are read and written a few at a time. Returns "" or the reason it failed.
    QString exportTo(const QString& path);

  private:
    struct Page {
        int number;
        std::vector<runtime::JournalRow> rows;
    };
    const runtime::JournalRow* rowAt(int row) const;

    std::string path_;
    mutable runtime::JournalReader reader_;
    runtime::JournalFilter filter_;
    std::vector<std::int64_t> ids_;  // of the rows fetched, newest first
    bool allFetched_ = false;
    mutable std::list<Page> pages_;  // the pages read last, the newest use first
};

}  // namespace velkaro::app
