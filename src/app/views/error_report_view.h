// SPDX-License-Identifier: MIT
#pragma once
// The engineer's view of the error reports of this run: one row per report with its time,
// number, description, procedure and source, newest last. Ctrl+C or the Copy key copies
// the selected rows to the clipboard as tab-separated lines.

#include <QDialog>
#include <vector>

#include "runtime/core/error_report_log.h"

class QTableWidget;

namespace velkaro::app {

class ErrorReportView : public QDialog {
  public:
    // `logPath` is shown as where every report is kept.
    ErrorReportView(const std::vector<runtime::ErrorRecord>& reports, const std::string& logPath,
                    QWidget* parent = nullptr);

    // The selected rows as tab-separated lines, in the order shown.
    QString selectedRowsText() const;
    // Puts selectedRowsText() on the clipboard.
    void copySelectedRows();

  private:
    QTableWidget* table_ = nullptr;
};

// The procedure named at the end of a report text ("###U:### ###B:false### ###F:0###Proc").
std::string procedureOf(const std::string& report);

}  // namespace velkaro::app
