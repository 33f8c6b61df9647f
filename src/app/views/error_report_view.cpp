// SPDX-License-Identifier: MIT
#include "app/views/error_report_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "app/views/view_key.h"
#include "base/variant.h"
#include "runtime/core/local_time.h"

namespace velkaro::app {

// Shows error records in a read-only table, with a line naming the log file and keys to copy or
// close. The constructor copies the records into table cells once, so reports that arrive later do
// not appear in an open dialog. Copying works from those cells, not from the records: the Copy key
// and the shortcut share one path that gathers the selected rows as text and hands it to the
// clipboard.
std::string procedureOf(const std::string& report) {
    // The last marker counts, since the report holds several: "###F:0###Proc" gives "Proc". A text
    // without a marker is returned whole.
    const std::size_t marker = report.rfind("###");
    return marker == std::string::npos ? report : report.substr(marker + 3);
}

ErrorReportView::ErrorReportView(const std::vector<runtime::ErrorRecord>& reports,
                                 const std::string& logPath, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Error reports"));
    auto* layout = new QVBoxLayout(this);
    // The 5 columns must agree with the header labels, the cells array and the resize modes below.
    table_ = new QTableWidget(static_cast<int>(reports.size()), 5, this);
    table_->setHorizontalHeaderLabels(
        {tr("Time"), tr("Number"), tr("Description"), tr("Procedure"), tr("Source")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    // Row n shows reports[n], so the table keeps the order of the vector.
    for (int row = 0; row < table_->rowCount(); ++row) {
        const runtime::ErrorRecord& e = reports[static_cast<std::size_t>(row)];
        const std::string cells[] = {runtime::formatMoment(e.time), formatNumber(e.number),
                                     e.description, procedureOf(e.report), e.source};
        for (int column = 0; column < 5; ++column)
            table_->setItem(row, column,
                            new QTableWidgetItem(QString::fromStdString(cells[column])));
    }
    // The description takes the room the other columns leave and wraps in it.
    table_->setWordWrap(true);
    // With eliding on, a text too long for its cell would end in dots.
    table_->setTextElideMode(Qt::ElideNone);
    QHeaderView* columns = table_->horizontalHeader();
    for (int column : {0, 1, 3, 4})
        columns->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(2, QHeaderView::Stretch);
    // Row heights follow the wrapped description, so they change when the stretched column gets
    // wider or narrower.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* empty = new QLabel(tr("No error reports"), this);
    empty->setAlignment(Qt::AlignCenter);
    // One of the two widgets enters the layout. The other is still a child of the dialog and would
    // be drawn over its corner if it were not hidden.
    layout->addWidget(reports.empty() ? static_cast<QWidget*>(empty) : table_);
    (reports.empty() ? static_cast<QWidget*>(table_) : empty)->hide();

    auto* where = new QLabel(
        tr("Every report is also kept in %1").arg(QString::fromStdString(logPath)), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where->setWordWrap(true);
    layout->addWidget(where);

    auto* keys = new QHBoxLayout;
    auto* copy = viewKey(tr("Copy"), this);
    copy->setEnabled(!reports.empty());
    connect(copy, &QPushButton::clicked, this, [this] { copySelectedRows(); });
    auto* close = viewKey(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    keys->addStretch();
    keys->addWidget(copy);
    keys->addWidget(close);
    layout->addLayout(keys);
    // The shortcut belongs to the dialog, so it works wherever the focus is in this window.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            [this] { copySelectedRows(); });
    // Within the smallest page, 800 x 600, with room around it.
    resize(760, 520);
}

QString ErrorReportView::selectedRowsText() const {
    // The selection lists cells, so one selected row comes up five times. The set reduces that to
    // one entry and sorts by row number, whatever order the rows were clicked in.
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QString text;
    for (int row : rows) {
        QStringList cells;
        for (int column = 0; column < table_->columnCount(); ++column)
            cells << table_->item(row, column)->text();
        // Each row ends in a line feed, the last one included, so two rows give two complete
        // lines.
        text += cells.join('\t') + '\n';
    }
    return text;
}

void ErrorReportView::copySelectedRows() {
    QApplication::clipboard()->setText(selectedRowsText());
}

}  // namespace velkaro::app
