// SPDX-License-Identifier: MIT
#pragma once
// The engineer's view of the journal of changes: one row per change with its time, panel,
// access level, machine, kind, target, old and new value and source, newest last, and the
// Export key that writes the whole journal as a CSV file.

#include <QDialog>
#include <vector>

#include "runtime/journal/journal.h"

class QTableWidget;

namespace velkaro::app {

class JournalView : public QDialog {
  public:
    // The journal is read once, here; a journal that cannot be read shows its reason.
    explicit JournalView(runtime::Journal& journal, QWidget* parent = nullptr);

    // Writes the rows shown as CSV to `path`, replacing it whole. Returns "" or the reason
    // it failed.
    QString exportTo(const QString& path) const;

  private:
    void askAndExport();

    std::vector<runtime::JournalRow> rows_;
    QTableWidget* table_ = nullptr;
};

}  // namespace velkaro::app
