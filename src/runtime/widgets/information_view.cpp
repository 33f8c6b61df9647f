// SPDX-License-Identifier: MIT
#include "runtime/widgets/information_view.h"

#include <QGridLayout>
#include <QLabel>

#include "runtime/widgets/host_texts.h"

namespace velkaro::runtime {

namespace {

// The widest a value's text is laid out: longer ones wrap.
constexpr int kValueWidth = 560;

}  // namespace

InformationView::InformationView(QWidget& page, const TextCatalogue& texts, const Lines& lines)
    : PageOverlay(page, QString::fromStdString(hostText(texts, HostText::Information))) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    int row = 0;
    for (const auto& [caption, value] : lines) {
        auto* name = new QLabel(QString::fromStdString(caption), this);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        auto* text = new QLabel(QString::fromStdString(value), this);
        // On one line where it fits, else wrapped at the widest a value stands.
        if (text->sizeHint().width() > scaled(kValueWidth)) {
            text->setWordWrap(true);
            text->setFixedWidth(scaled(kValueWidth));
        }
        grid->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(text, row, 1, Qt::AlignLeft | Qt::AlignTop);
        ++row;
    }
    content().addLayout(grid);
    addClosingKey(QString::fromStdString(hostText(texts, HostText::Close)));
    present();
}

}  // namespace velkaro::runtime
