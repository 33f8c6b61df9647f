// SPDX-License-Identifier: MIT
#include "runtime/widgets/notice_banner.h"

#include <QMouseEvent>
#include <algorithm>

#include "runtime/widgets/controls/palette.h"

namespace velkaro::runtime {

namespace {

// A touch on the banner takes the notice away.
class BannerLabel : public QLabel {
  public:
    BannerLabel(QWidget& page, OperatorNotices& notices) : QLabel(&page), notices_(notices) {
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setMargin(12);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, palette::colour(palette::Role::NoticeBack));
        colours.setColor(QPalette::WindowText, palette::colour(palette::Role::NoticeText));
        setPalette(colours);
        setAutoFillBackground(true);
        hide();
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        notices_.dismiss();
    }

  private:
    OperatorNotices& notices_;
};

}  // namespace

NoticeBanner::NoticeBanner(QWidget& page, OperatorNotices& notices)
    : page_(page), notices_(notices), banner_(new BannerLabel(page, notices)) {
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
    banner->setText(QString::fromStdString(text));
    QFont font = banner->font();
    font.setPixelSize(std::max(14, page_.height() / 40));
    font.setBold(true);
    banner->setFont(font);
    const int width = page_.width() * 9 / 10;
    banner->setFixedWidth(width);
    banner->adjustSize();
    // Above the footer, which takes the page's lowest tenth.
    banner->move((page_.width() - width) / 2, page_.height() * 86 / 100 - banner->height());
    banner->show();
    banner->raise();
}

}  // namespace velkaro::runtime
