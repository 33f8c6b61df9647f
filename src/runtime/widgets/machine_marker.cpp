// SPDX-License-Identifier: MIT
#include "runtime/widgets/machine_marker.h"

#include <algorithm>

#include "runtime/widgets/controls/palette.h"

namespace velkaro::runtime {

namespace {

// The page's header bar, the control that the marker stands on.
constexpr const char* kHeader = "Header";

}  // namespace

MachineMarker::MachineMarker(QWidget& page, Reading reading)
    : page_(page), reading_(std::move(reading)), label_(new QLabel(&page)) {
    label_->setObjectName("MachineMarker");
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette colours = label_->palette();
    colours.setColor(QPalette::Window, palette::colour(palette::Role::Stale));
    colours.setColor(QPalette::WindowText, palette::colour(palette::Role::Text));
    label_->setPalette(colours);
    label_->setAutoFillBackground(true);
    label_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label_->hide();
    QObject::connect(&timer_, &QTimer::timeout, label_, [this] { refresh(); });
    timer_.start(kLookMs);
    refresh();
}

MachineMarker::~MachineMarker() {
    delete label_.data();
}

void MachineMarker::refresh() {
    if (!label_) return;
    const std::string text = reading_();
    if (text.empty()) {
        label_->hide();
        return;
    }
    label_->setText(QString::fromStdString(text));
    place();
    label_->show();
    label_->raise();
}

std::string MachineMarker::shown() const {
    return label_ && !label_->isHidden() ? label_->text().toStdString() : std::string();
}

// At the left end of the header, clear of its title in the middle: a third of its width
// at most, three fifths of its height.
void MachineMarker::place() {
    const QWidget* header = page_.findChild<QWidget*>(kHeader);
    const QRect bar = header ? header->geometry() : QRect(0, 0, page_.width(), page_.height() / 10);
    const int height = std::max(20, bar.height() * 3 / 5);
    QFont font = label_->font();
    font.setPixelSize(std::max(11, height / 3));
    label_->setFont(font);
    label_->setMargin(std::max(2, height / 12));
    const int inset = (bar.height() - height) / 2;
    label_->setGeometry(bar.x() + inset, bar.y() + inset, bar.width() / 3, height);
}

}  // namespace velkaro::runtime
