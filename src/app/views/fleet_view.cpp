// SPDX-License-Identifier: MIT
#include "app/views/fleet_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/hosting/fleet_link.h"
#include "app/views/view_key.h"

namespace velkaro::app {

namespace fleet = runtime::fleet;

// Shows the state of the fleet link above a table of panels, both filled from what the client
// holds at that moment. The constructor asks the client to follow the line, fills the view once
// and starts a timer that repeats refresh(); the destructor ends the following. The view keeps no
// copy of the data between refreshes.
FleetView::FleetView(fleet::FleetClient& client, QWidget* parent)
    : QDialog(parent), client_(client) {
    client_.followLine(true);
    setWindowTitle(tr("Line of panels"));
    auto* layout = new QVBoxLayout(this);
    link_ = new QLabel(this);
    link_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    link_->setWordWrap(true);
    layout->addWidget(link_);
    table_ = new QTableWidget(0, 3, this);
    table_->setHorizontalHeaderLabels({tr("Panel"), tr("State"), tr("Definitions' version")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    auto* close = viewKey(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // As a child of the view the timer is destroyed with it, so no tick can reach a deleted view.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { refresh(); });
    timer->start(1000);
    // The first tick comes after 1000 ms; without this call the view would open empty.
    refresh();
    resize(640, 360);
}

FleetView::~FleetView() {
    // Pairs with the call in the constructor and needs the client still alive. Closing the dialog
    // without destroying it does not come through here.
    client_.followLine(false);
}

void FleetView::refresh() {
    const fleet::FleetSettings& s = client_.settings();
    link_->setText(
        tr("Panel %1 of machine type %2 at broker %3:%4: %5. Edits not yet published: %6.")
            .arg(QString::fromStdString(s.panel), QString::fromStdString(s.machineType),
                 QString::fromStdString(s.host))
            .arg(s.brokerPort())
            .arg(QString::fromStdString(describeLink(client_)))
            .arg(client_.unpublishedEdits()));
    // One snapshot serves the whole pass, so the row count and the rows filled cannot disagree.
    const std::vector<fleet::PanelStatus> panels = client_.panels();
    // Rows beyond the new count are dropped with their items: going from 5 panels to 3 removes the
    // last two. An empty list leaves just the headers.
    table_->setRowCount(static_cast<int>(panels.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const fleet::PanelStatus& p = panels[static_cast<std::size_t>(row)];
        const QString cells[] = {QString::fromStdString(p.panel),
                                 p.online ? tr("online") : tr("offline"),
                                 QString::fromStdString(fleet::describeVersion(p.definitions))};
        for (int column = 0; column < 3; ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Done after the cells are set, because the widths are measured from their texts.
    table_->resizeColumnsToContents();
}

}  // namespace velkaro::app
