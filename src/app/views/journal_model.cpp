// SPDX-License-Identifier: MIT
#include "app/views/journal_model.h"

#include <QSaveFile>
#include <algorithm>

namespace velkaro::app {

namespace {

// Presents the journal as a table model that holds row ids for what has been fetched but row
// contents for a few pages. setFilter() empties both and fetches the first ids; the view then asks
// for more through canFetchMore() and fetchMore(). data() goes through rowAt(), which reads a page
// on demand and keeps the recently used ones. Export bypasses this state and reads the journal
// again with the current filter.
const std::string runtime::JournalRow::*const kCells[] = {
    &runtime::JournalRow::time,    &runtime::JournalRow::panel, &runtime::JournalRow::level,
    &runtime::JournalRow::machine, &runtime::JournalRow::kind,  &runtime::JournalRow::target,
    &runtime::JournalRow::before,  &runtime::JournalRow::after, &runtime::JournalRow::source};

}  // namespace

JournalModel::JournalModel(const std::string& path, QObject* parent)
    : QAbstractTableModel(parent), path_(path), reader_(path) {
    setFilter({});
}

void JournalModel::setFilter(const runtime::JournalFilter& filter) {
    beginResetModel();
    filter_ = filter;
    ids_.clear();
    pages_.clear();
    allFetched_ = false;
    endResetModel();
    // Comes after endResetModel(), since fetchMore() announces its own row insertion, which must
    // not be nested in a reset.
    fetchMore({});
}

int JournalModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::size(kCells));
}

bool JournalModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !allFetched_;
}

void JournalModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || allFetched_) return;
    std::vector<std::int64_t> more;
    try {
        // Continues from the last id held, or from 0 when there is none yet.
        more = reader_.ids(filter_, ids_.empty() ? 0 : ids_.back(), kFetchedIds);
    } catch (const Failure&) {
        // A journal that cannot be read now shows what it showed.
    }
    // A batch shorter than asked for marks the end, and so does the empty one left by a Failure;
    // fetching resumes with the next setFilter(). A full last batch costs one more, empty, fetch.
    allFetched_ = more.size() < static_cast<std::size_t>(kFetchedIds);
    if (more.empty()) return;
    const int first = rowCount();
    // The last row is inclusive: 50 ids added to 200 announce rows 200 to 249.
    beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
    ids_.insert(ids_.end(), more.begin(), more.end());
    endInsertRows();
}

const runtime::JournalRow* JournalModel::rowAt(int row) const {
    const int number = row / kPageRows;
    auto page = std::ranges::find(pages_, number, &Page::number);
    if (page == pages_.end()) {
        // With pages of 100 rows and 250 ids, row 230 is on page 2, which runs from index 200 to
        // min(250, 300) - 1 = 249.
        const std::size_t first = static_cast<std::size_t>(number) * kPageRows;
        const std::size_t last = std::min(ids_.size(), first + kPageRows) - 1;
        Page read{number, {}};
        try {
            read.rows = reader_.rows(filter_, ids_[last], ids_[first]);
        } catch (const Failure&) {
            return nullptr;
        }
        pages_.push_front(std::move(read));
        // The front is the page used last, so the back is the one unused for longest. Dropping it
        // ends the life of row pointers into it, so a caller must not keep what rowAt() returned.
        if (pages_.size() > kKeptPages) pages_.pop_back();
        page = pages_.begin();
    } else if (page != pages_.begin()) {
        // splice relinks the page without copying its rows.
        pages_.splice(pages_.begin(), pages_, page);
        page = pages_.begin();
    }
    // Rows archived since their ids were fetched are missing from the page read.
    const std::int64_t id = ids_[static_cast<std::size_t>(row)];
    const auto found = std::ranges::find(page->rows, id, &runtime::JournalRow::id);
    return found == page->rows.end() ? nullptr : &*found;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const runtime::JournalRow* row = rowAt(index.row());
    if (row == nullptr) return {};
    return QString::fromStdString(row->*kCells[index.column()]);
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    // Same order and number as kCells; a column added to one must be added to the other.
    static const char* const kHeaders[] = {"Time",   "Panel",     "Level",     "Machine", "Kind",
                                           "Target", "Old value", "New value", "Source"};
    return tr(kHeaders[section]);
}

// Returns an empty string on success, otherwise the reason. QSaveFile writes to a temporary file,
// so an existing file at the path stays untouched until commit() succeeds.
QString JournalModel::exportTo(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    auto put = [&](const std::string& text) {
        return file.write(text.data(), static_cast<qint64>(text.size())) ==
               static_cast<qint64>(text.size());
    };
    bool written = put(runtime::journalCsvHeader());
    try {
        reader_.forEach(filter_, 0, [&](const runtime::JournalRow& row) {
            // Once a write has failed, written stays false and nothing more is put.
            written = written && put(runtime::journalCsvLine(row));
            return written;
        });
    } catch (const Failure& failure) {
        file.cancelWriting();
        return QString::fromStdString(failure.description);
    }
    // The order matters: after a failed write commit() is not reached, and the temporary file is
    // discarded.
    if (!written || !file.commit()) return file.errorString();
    return {};
}

}  // namespace velkaro::app
