// SPDX-License-Identifier: MIT
#include "app/views/journal_view.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/views/view_key.h"

namespace velkaro::app {

JournalView::JournalView(runtime::Journal& journal, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Journal of changes"));
    auto* layout = new QVBoxLayout(this);
    QString unreadable;
    try {
        rows_ = journal.rows();
    } catch (const Failure& failure) {
        unreadable = QString::fromStdString(failure.description);
    }
    const QStringList headers = {tr("Time"),      tr("Panel"),     tr("Level"),
                                 tr("Machine"),   tr("Kind"),      tr("Target"),
                                 tr("Old value"), tr("New value"), tr("Source")};
    table_ =
        new QTableWidget(static_cast<int>(rows_.size()), static_cast<int>(headers.size()), this);
    table_->setHorizontalHeaderLabels(headers);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    for (int row = 0; row < table_->rowCount(); ++row) {
        const runtime::JournalRow& r = rows_[static_cast<std::size_t>(row)];
        const std::string* cells[] = {&r.time,   &r.panel,  &r.level, &r.machine, &r.kind,
                                      &r.target, &r.before, &r.after, &r.source};
        for (int column = 0; column < table_->columnCount(); ++column)
            table_->setItem(row, column,
                            new QTableWidgetItem(QString::fromStdString(*cells[column])));
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->scrollToBottom();

    auto* empty = new QLabel(unreadable.isEmpty() ? tr("No changes journaled") : unreadable, this);
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    layout->addWidget(rows_.empty() ? static_cast<QWidget*>(empty) : table_);
    (rows_.empty() ? static_cast<QWidget*>(table_) : empty)->hide();

    auto* where = new QLabel(tr("Kept in %1").arg(QString::fromStdString(journal.path())), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);

    auto* keys = new QHBoxLayout;
    auto* exportKey = viewKey(tr("Export CSV…"), this);
    exportKey->setEnabled(!rows_.empty());
    connect(exportKey, &QPushButton::clicked, this, [this] { askAndExport(); });
    auto* close = viewKey(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    keys->addStretch();
    keys->addWidget(exportKey);
    keys->addWidget(close);
    layout->addLayout(keys);
    resize(1000, 420);
}

QString JournalView::exportTo(const QString& path) const {
    QSaveFile file(path);
    const std::string csv = runtime::journalCsv(rows_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(csv.data(), static_cast<qint64>(csv.size())) !=
            static_cast<qint64>(csv.size()) ||
        !file.commit())
        return file.errorString();
    return {};
}

void JournalView::askAndExport() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the journal"), "journal.csv",
                                                      tr("CSV files (*.csv)"));
    if (path.isEmpty()) return;
    if (const QString failure = exportTo(path); !failure.isEmpty())
        QMessageBox::warning(this, windowTitle(),
                             tr("The journal could not be written to %1: %2").arg(path, failure));
}

}  // namespace velkaro::app
