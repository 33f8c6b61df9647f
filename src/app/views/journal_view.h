// SPDX-License-Identifier: MIT
#pragma once
// The engineer's view of the journal of changes: one row per change with its time, panel,
// access level, machine, kind, target, old and new value and source, newest first and
// further back as it scrolls; filters by kind, target, panel and time; and the Export key
// that writes the rows the filters take as a CSV file.

#include <QDialog>
#include <memory>

#include "app/views/journal_model.h"
#include "runtime/journal/journal.h"

class QLineEdit;
class QTableView;

namespace velkaro::app {

class JournalView : public QDialog {
  public:
    // What the journal recorded is written first; a journal that cannot be read shows its
    // reason.
    explicit JournalView(runtime::Journal& journal, QWidget* parent = nullptr);
    ~JournalView() override;

    // The model of the rows shown; nullptr for a journal that cannot be read.
    JournalModel* model() const { return model_.get(); }
    // Shows the rows that `filter` takes, and sets the filter's fields to it.
    void setFilter(const runtime::JournalFilter& filter);
    // Writes the rows the filter takes as CSV to `path`, replacing it whole. Returns "" or
    // the reason it failed.
    QString exportTo(const QString& path) const;

  private:
    void applyFilter();
    void askAndExport();

    std::unique_ptr<JournalModel> model_;
    QTableView* table_ = nullptr;
    QLineEdit *kind_ = nullptr, *target_ = nullptr, *panel_ = nullptr, *from_ = nullptr,
              *to_ = nullptr;
};

}  // namespace velkaro::app
