// SPDX-License-Identifier: MIT
#include "app/views/machine_view.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/views/view_key.h"

namespace velkaro::app {

namespace {

// Turns the machine's state into three lines of text and keeps them current by asking again on a
// timer, not by being told of changes. refresh() fills the labels and shownText() reads them back,
// so it gives what the last refresh saw. The dialog wraps that widget and adds a key to close it.
QString timeOf(std::chrono::system_clock::time_point at) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch());
    // Local time; the format drops the milliseconds, so 10:03:12.900 shows as 10:03:12.
    return QDateTime::fromMSecsSinceEpoch(ms.count()).toString("yyyy-MM-dd hh:mm:ss");
}

QLabel* selectable(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString describeLink(const runtime::machine::MachineState& state) {
    using runtime::machine::Link;
    const QString since = timeOf(state.since);
    switch (state.link) {
        case Link::Connecting:
            return QObject::tr("connecting since %1").arg(since);
        case Link::Connected:
            return QObject::tr("connected since %1").arg(since);
        case Link::Unreachable:
            // Both texts go into one arg() call, which fills the places in a single pass: a "%1"
            // inside the reason stays as it is.
            return QObject::tr("not reachable since %1: %2")
                .arg(since, QString::fromStdString(state.reason));
    }
    // Reached only by a value outside the three cases; with no default, a compiler can warn when a
    // new Link is not handled.
    return {};
}

MachineStatus::MachineStatus(const runtime::machine::Machine& machine, QWidget* parent)
    : QWidget(parent), machine_(machine) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    device_ = selectable(this);
    state_ = selectable(this);
    lastError_ = selectable(this);
    form->addRow(tr("Device:"), device_);
    form->addRow(tr("State:"), state_);
    form->addRow(tr("Last error:"), lastError_);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { refresh(); });
    timer->start(500);
    // The timer first fires after half a second; this fills the labels before that.
    refresh();
}

QString MachineStatus::shownText() const {
    return tr("Device: %1\nState: %2\nLast error: %3")
        .arg(device_->text(), state_->text(), lastError_->text());
}

void MachineStatus::refresh() {
    // One copy serves all three lines, so that they describe the same moment.
    const runtime::machine::MachineState state = machine_.state();
    device_->setText(QString::fromStdString(state.device));
    state_->setText(describeLink(state));
    // The time of the last error is read only when there is an error text.
    lastError_->setText(state.lastError.empty() ? tr("none")
                                                : timeOf(state.lastErrorAt) + "  " +
                                                      QString::fromStdString(state.lastError));
}

MachineView::MachineView(const runtime::machine::Machine& machine, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Machine"));
    auto* layout = new QVBoxLayout(this);
    status_ = new MachineStatus(machine, this);
    layout->addWidget(status_);
    auto* keys = new QHBoxLayout;
    auto* close = viewKey(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    keys->addStretch();
    keys->addWidget(close);
    layout->addLayout(keys);
    resize(640, sizeHint().height());
}

}  // namespace velkaro::app
