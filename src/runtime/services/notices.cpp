// SPDX-License-Identifier: MIT
#include "runtime/services/notices.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "runtime/controls/palette.h"

namespace velkaro::runtime {

namespace {

std::string partText(const TextCatalogue& texts, host::NotApplied part) {
    switch (part) {
        case host::NotApplied::Clock:
            return texts.textOr("Notice.2", "the clock");
        case host::NotApplied::Variables:
            return texts.textOr("Notice.3", "the settings of the panel");
        case host::NotApplied::PresetsFile:
            return texts.textOr("Notice.4", "the presets file");
        case host::NotApplied::ProjectFile:
            return texts.textOr("Notice.5", "the line display's entries of the project");
    }
    // Reached only by a value outside the enumeration; the part then has an empty name.
    return {};
}

// The banner closes itself when touched.
class NoticeBanner : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Accepting the press keeps it from also reaching the page beneath the banner.
        event->accept();
        // Deletion waits for the event loop, because Qt is still delivering this event to the
        // banner.
        deleteLater();
    }
};

constexpr int kBannerMs = 8000;

}  // namespace

std::string notAppliedText(const TextCatalogue& texts, const std::vector<host::NotApplied>& parts) {
    std::string list;
    // Clock and PresetsFile together give "the clock, the presets file" where the project has no
    // texts of its own.
    for (host::NotApplied part : parts) {
        if (!list.empty()) list += ", ";
        list += partText(texts, part);
    }
    return texts.textOr("Notice.1", "Not applied: %1. The changes stay pending.", {list});
}

std::string definitionsUnavailableText(const TextCatalogue& texts) {
    return texts.textOr("Notice.6",
                        "The preset definitions cannot be read: the settings stay locked.");
}

void OperatorNotices::notApplied(const std::vector<host::NotApplied>& parts) {
    give(notAppliedText(texts_, parts));
}

void OperatorNotices::definitionsUnavailable() {
    give(definitionsUnavailableText(texts_));
}

void OperatorNotices::give(std::string text) {
    // The display comes first because the next line moves the text away. An empty display is
    // allowed, and the notice is still recorded.
    if (display_) display_(text);
    given_.push_back(std::move(text));
}

void showNoticeBanner(const std::string& text) {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr) return;
    // The window owns the banner and deletes it if it closes first.
    auto* banner = new NoticeBanner(QString::fromStdString(text), window);
    banner->setWordWrap(true);
    banner->setAlignment(Qt::AlignCenter);
    banner->setMargin(12);
    QPalette colours = banner->palette();
    colours.setColor(QPalette::Window, palette::colour(palette::Role::NoticeBack));
    colours.setColor(QPalette::WindowText, palette::colour(palette::Role::NoticeText));
    banner->setPalette(colours);
    // Without this the label would not paint its background colour and the page would show
    // through.
    banner->setAutoFillBackground(true);
    QFont font = banner->font();
    // A window 1080 pixels high gives 27 pixel letters; below 600 the size settles towards the
    // minimum of 14.
    font.setPixelSize(std::max(14, window->height() / 40));
    font.setBold(true);
    banner->setFont(font);
    const int width = window->width() * 9 / 10;
    // The width must be fixed before adjustSize(), which then finds the height of the wrapped text
    // that move() needs.
    banner->setFixedWidth(width);
    banner->adjustSize();
    // Above the footer, which takes the page's lowest tenth.
    banner->move((window->width() - width) / 2,
                 window->height() * 86 / 100 - banner->height());
    banner->show();
    banner->raise();
    // With the banner as context, the call is dropped if a touch has already deleted it.
    QTimer::singleShot(kBannerMs, banner, &QObject::deleteLater);
}

}  // namespace velkaro::runtime
