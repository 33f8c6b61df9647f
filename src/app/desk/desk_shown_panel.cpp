// SPDX-License-Identifier: MIT
#include "app/desk/desk_shown_panel.h"

#include <QListWidget>
#include <QVBoxLayout>
#include <cstdio>

namespace velkaro::app {

namespace {

// Turns each entry of the shown log into one line of text and keeps the list widget in step with
// the log. The constructor lists what the log already holds, then a listener passes each further
// entry to the same add(), which drops the oldest line once the list is full. The destructor ends
// the listening, since the log outlives the panel.
constexpr int kLeastListHeight = 80;

QString kindName(runtime::ShownKind kind) {
    switch (kind) {
        case runtime::ShownKind::ErrorReport:
            return QObject::tr("Error report");
        case runtime::ShownKind::MessageBox:
            return QObject::tr("Message box");
        case runtime::ShownKind::Notice:
            return QObject::tr("Notice");
    }
    return {};
}

QString timeOfDay(const host::DateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

}  // namespace

DeskShownPanel::DeskShownPanel(runtime::ShownLog& log, QWidget* parent)
    : QGroupBox(tr("Error reports, message boxes, notices"), parent), log_(log) {
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setWordWrap(true);
    // The list takes the room the dock's other panels leave, at least a few lines.
    list_->setMinimumHeight(kLeastListHeight);
    // Ignored keeps the list's own height hint out of the layout, so the minimum above is its only
    // claim on height.
    list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list_);
    for (const runtime::ShownItem& item : log_.items()) add(item);
    listener_ = log_.addListener([this](const runtime::ShownItem& item) { add(item); });
}

DeskShownPanel::~DeskShownPanel() {
    log_.removeListener(listener_);
}

QStringList DeskShownPanel::lines() const {
    QStringList lines;
    for (int row = 0; row < list_->count(); ++row) lines << list_->item(row)->text();
    return lines;
}

void DeskShownPanel::add(const runtime::ShownItem& item) {
    // takeItem gives up ownership, so the taken line is deleted here. Lines come one at a time, so
    // a test for equality is enough.
    if (list_->count() == static_cast<int>(runtime::ShownLog::kKept)) delete list_->takeItem(0);
    list_->addItem(timeOfDay(item.time) + " " + kindName(item.kind) + ": " +
                   QString::fromStdString(item.text));
    list_->scrollToBottom();
}

}  // namespace velkaro::app
