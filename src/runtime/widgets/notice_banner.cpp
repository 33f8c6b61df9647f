// SPDX-License-Identifier: MIT
#include "runtime/widgets/notice_banner.h"

#include <QFontMetrics>

#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/header_band.h"

namespace velkaro::runtime {

namespace {

// The least size of a notice's text, in pixels, where a long one has to shrink to fit.
constexpr int kSmallestText = 10;

QLabel* makeBanner(QWidget& page) {
    auto* banner = new QLabel(&page);
    banner->setObjectName("Notice");
    banner->setWordWrap(true);
    banner->setAlignment(Qt::AlignCenter);
    banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette colours = banner->palette();
    colours.setColor(QPalette::Window, palette::colour(palette::Role::NoticeBack));
    colours.setColor(QPalette::WindowText, palette::colour(palette::Role::NoticeText));
    banner->setPalette(colours);
    banner->setAutoFillBackground(true);
    banner->hide();
    return banner;
}

// The bold font of a third of the area's height, or the largest smaller one down to
// kSmallestText in which `text`, wrapped at words, fits the area.
QFont fittingFont(QFont font, const QRect& area, const QString& text) {
    font.setBold(true);
    for (int pixels = std::max(kSmallestText, area.height() / 3);; --pixels) {
        font.setPixelSize(pixels);
        const QRect needed =
            QFontMetrics(font).boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (pixels == kSmallestText ||
            (needed.width() <= area.width() && needed.height() <= area.height()))
            return font;
    }
}

}  // namespace

NoticeBanner::NoticeBanner(QWidget& page, OperatorNotices& notices)
    : page_(page), notices_(notices), banner_(makeBanner(page)) {
    notices_.setDisplay([this](const std::string& text) { show(text); });
}

NoticeBanner::~NoticeBanner() {
    notices_.setDisplay({});
    delete banner_.data();
}

void NoticeBanner::show(const std::string& text) {
    QLabel* banner = banner_.data();
    if (banner == nullptr) return;
    if (text.empty()) {
        banner->hide();
        return;
    }
    const QRect area = headerBand(page_).notices;
    const int margin = std::max(2, area.height() / 12);
    const QString shown = QString::fromStdString(text);
    banner->setGeometry(area);
    banner->setContentsMargins(margin, 0, margin, 0);
    banner->setFont(fittingFont(banner->font(), area.adjusted(margin, 0, -margin, 0), shown));
    banner->setText(shown);
    banner->show();
    banner->raise();
}

}  // namespace velkaro::runtime
