// SPDX-License-Identifier: MIT
#include "runtime/widgets/notice_banner.h"

#include <QFontMetrics>
#include <QPainter>

#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/header_band.h"

namespace velkaro::runtime {

namespace {

// The least size of a notice's text, in pixels, where a long one has to shrink to fit.
constexpr int kSmallestText = 10;

// The band a notice stands in while it is shown: the header's face, its title hidden.
class NoticeBand : public QWidget {
  public:
    explicit NoticeBand(QWidget& page) : QWidget(&page) {
        setObjectName("NoticeBand");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette::colour(palette::Role::KeyFace));
        drawEdge(painter, rect(), Edge::Raised);
    }
};

QLabel* makeBanner(QWidget& band) {
    auto* banner = new QLabel(&band);
    banner->setObjectName("Notice");
    banner->setWordWrap(true);
    banner->setAlignment(Qt::AlignCenter);
    QPalette colours = banner->palette();
    colours.setColor(QPalette::Window, palette::colour(palette::Role::NoticeBack));
    colours.setColor(QPalette::WindowText, palette::colour(palette::Role::NoticeText));
    banner->setPalette(colours);
    banner->setAutoFillBackground(true);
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
    : page_(page), notices_(notices), band_(new NoticeBand(page)), banner_(makeBanner(*band_)) {
    notices_.setDisplay([this](const std::string& text) { show(text); });
}

NoticeBanner::~NoticeBanner() {
    notices_.setDisplay({});
    delete band_.data();
}

void NoticeBanner::show(const std::string& text) {
    QWidget* band = band_.data();
    if (band == nullptr) return;
    if (text.empty()) {
        band->hide();
        return;
    }
    const HeaderBand places = headerBand(page_);
    const QRect area = places.notices.translated(-places.band.topLeft());
    const int margin = std::max(2, area.height() / 12);
    const QString shown = QString::fromStdString(text);
    band->setGeometry(places.band);
    banner_->setGeometry(area);
    banner_->setContentsMargins(margin, 0, margin, 0);
    banner_->setFont(fittingFont(banner_->font(), area.adjusted(margin, 0, -margin, 0), shown));
    banner_->setText(shown);
    band->show();
    band->raise();
    // What stands at the mark's place stays in front of the band.
    for (QWidget* mark : page_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (mark != band && mark->isVisible() && places.mark.contains(mark->geometry()))
            mark->raise();
    }
}

}  // namespace velkaro::runtime
