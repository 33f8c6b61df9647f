// SPDX-License-Identifier: MIT
#include "app/views/journal_view.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/views/view_key.h"

namespace velkaro::app {

namespace {

// Lays a table over a model that reads the journal file, with five filter fields above it and an
// export key below. The constructor decides how the dialog stands: without a model, the fields and
// the export key are disabled and a label gives the reason. Filters typed and filters set from
// code take the same path, through the fields into applyFilter() and on to the model, whose filter
// both the table and the export follow.
QLineEdit* filterField(const QString& placeholder, QWidget* parent, QHBoxLayout* into) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setMinimumHeight(kViewKeyHeight);
    into->addWidget(field);
    return field;
}

}  // namespace

JournalView::JournalView(runtime::Journal& journal, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Journal of changes"));
    auto* layout = new QVBoxLayout(this);
    QString unreadable;
    try {
        // The model reads the file through a connection of its own, so changes still waiting to be
        // written must reach the file before it opens.
        journal.flush();
        model_ = std::make_unique<JournalModel>(journal.path());
    } catch (const Failure& failure) {
        unreadable = QString::fromStdString(failure.description);
    }

    auto* filters = new QHBoxLayout;
    kind_ = filterField(tr("Kind"), this, filters);
    target_ = filterField(tr("Setting or target"), this, filters);
    panel_ = filterField(tr("Panel"), this, filters);
    from_ = filterField(tr("From YYYY-MM-DD hh:mm:ss"), this, filters);
    to_ = filterField(tr("To YYYY-MM-DD hh:mm:ss"), this, filters);
    // editingFinished comes on Enter and again when the field loses the focus; applyFilter() drops
    // the repeats.
    for (QLineEdit* field : {kind_, target_, panel_, from_, to_}) {
        field->setEnabled(model_ != nullptr);
        connect(field, &QLineEdit::editingFinished, this, [this] { applyFilter(); });
    }
    layout->addLayout(filters);

    table_ = new QTableView(this);
    table_->setModel(model_.get());
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    // Rows of one height, read only when shown: a million rows scroll as a thousand do.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Column widths are measured over about 100 rows, one page of the model, not over the whole
    // journal.
    table_->horizontalHeader()->setResizeContentsPrecision(JournalModel::kPageRows);
    if (model_) table_->resizeColumnsToContents();

    auto* empty = new QLabel(unreadable.isEmpty() ? tr("No changes journaled") : unreadable, this);
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    const bool rows = model_ && model_->rowCount() > 0;
    // The one left out of the layout is still a child of the dialog and would show with it, so it
    // is hidden. The choice is made once: a later filter that takes no rows leaves an empty table,
    // not the label.
    layout->addWidget(rows ? static_cast<QWidget*>(table_) : empty);
    (rows ? static_cast<QWidget*>(empty) : table_)->hide();

    auto* where = new QLabel(tr("Kept in %1").arg(QString::fromStdString(journal.path())), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);

    auto* keys = new QHBoxLayout;
    auto* exportKey = viewKey(tr("Export CSV…"), this);
    exportKey->setEnabled(rows);
    connect(exportKey, &QPushButton::clicked, this, [this] { askAndExport(); });
    auto* close = viewKey(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    keys->addStretch();
    keys->addWidget(exportKey);
    keys->addWidget(close);
    layout->addLayout(keys);
    resize(1000, 420);
}

JournalView::~JournalView() {
    // The model goes with this class's members, before the QDialog base deletes its child widgets,
    // so the table lets go of it first.
    table_->setModel(nullptr);
}

void JournalView::setFilter(const runtime::JournalFilter& filter) {
    kind_->setText(QString::fromStdString(filter.kind));
    target_->setText(QString::fromStdString(filter.target));
    panel_->setText(QString::fromStdString(filter.panel));
    from_->setText(QString::fromStdString(filter.from));
    to_->setText(QString::fromStdString(filter.to));
    // setText() does not emit editingFinished, so the filter is applied here, once for all five
    // fields.
    applyFilter();
}

void JournalView::applyFilter() {
    if (!model_) return;
    auto text = [](const QLineEdit* field) { return field->text().trimmed().toStdString(); };
    const runtime::JournalFilter filter{text(kind_), text(target_), text(panel_), text(from_),
                                        text(to_)};
    // A new filter starts the rows again from the newest, so an equal one is left alone: " speed "
    // trims to "speed" and changes nothing if that was already set.
    if (filter != model_->filter()) model_->setFilter(filter);
}

QString JournalView::exportTo(const QString& path) const {
    if (!model_) return tr("The journal can not be read");
    return model_->exportTo(path);
}

void JournalView::askAndExport() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the journal"), "journal.csv",
                                                      tr("CSV files (*.csv)"));
    // Empty when the file dialog was cancelled.
    if (path.isEmpty()) return;
    if (const QString failure = exportTo(path); !failure.isEmpty())
        QMessageBox::warning(this, windowTitle(),
                             tr("The journal could not be written to %1: %2").arg(path, failure));
}

}  // namespace velkaro::app
