// SPDX-License-Identifier: MIT
#include "runtime/widgets/shown_list_view.h"

#include <QListWidget>

#include "runtime/core/local_time.h"
#include "runtime/widgets/host_texts.h"

namespace velkaro::runtime {

namespace {

constexpr int kListWidth = 680;
constexpr int kListHeight = 300;

}  // namespace

ShownListView::ShownListView(QWidget& page, const TextCatalogue& texts, const ShownLog& log)
    : PageOverlay(page, QString::fromStdString(hostText(texts, HostText::Reports))) {
    // Owned by this view as its Qt parent, so it is not deleted here.
    auto* list = new QListWidget(this);
    // The list takes no keyboard focus, neither by Tab nor by a click.
    list->setFocusPolicy(Qt::NoFocus);
    list->setWordWrap(true);
    // A wrapped report can be taller than the list; scrolling by whole items would jump past parts
    // of it.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setMinimumSize(scaled(kListWidth), scaled(kListHeight));
    list->setSpacing(4);
    const std::string report = hostText(texts, HostText::ErrorReport);
    const std::string notice = hostText(texts, HostText::Notice);
    for (auto item = log.items().rbegin(); item != log.items().rend(); ++item) {
        // Message boxes are left out here, so below every kind other than ErrorReport is labelled
        // as a notice.
        if (item->kind == ShownKind::MessageBox) continue;
        const std::string& kind = item->kind == ShownKind::ErrorReport ? report : notice;
        list->addItem(
            QString::fromStdString(formatMoment(item->time) + "  " + kind + ": " + item->text));
    }
    // Counts the rows, not the log's items: a log holding only message boxes also shows the "none
    // yet" line.
    if (list->count() == 0)
        list->addItem(QString::fromStdString(hostText(texts, HostText::NoneYet)));
    content().addWidget(list);
    addClosingKey(QString::fromStdString(hostText(texts, HostText::Close)));
    present();
}

}  // namespace velkaro::runtime
