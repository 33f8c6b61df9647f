// SPDX-License-Identifier: MIT
// bench-bare-panel DIR: the comparison of the panel's start-up, a bare Qt program that
// creates the widgets of the page's first frame and paints the same pixels. DIR holds
// "widgets.txt", one line per shown widget in creation order: its number, its parent's
// number (-1 for the page), x, y, width and height; and a file "N" with the pixels that
// widget N paints itself, premultiplied ARGB (the start-up benchmark writes both from the
// real page). It shows the page on the whole screen, as velkaro-panel does on a screen of
// the page's size, and reports its first frame as velkaro-panel does with
// --report-first-frame.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <cstdio>
#include <vector>

#include "app/first_frame.h"

namespace {

// A widget that paints the pixels of its file, premultiplied ARGB of its size.
class Picture : public QWidget {
  public:
    Picture(QWidget* parent, const QString& file, QSize size) : QWidget(parent) {
        QFile pixels(file);
        if (pixels.open(QIODevice::ReadOnly)) bytes_ = pixels.readAll();
        if (bytes_.size() == qsizetype(size.width()) * size.height() * 4)
            picture_ = QImage(reinterpret_cast<const uchar*>(bytes_.constData()), size.width(),
                              size.height(), QImage::Format_ARGB32_Premultiplied);
    }

  private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }
    QByteArray bytes_;
    QImage picture_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-bare-panel DIR\n");
        return 2;
    }
    QApplication application(argc, argv);
    const QString directory = QString::fromLocal8Bit(argv[1]);
    QFile list(directory + "/widgets.txt");
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench-bare-panel: cannot read %s/widgets.txt\n", argv[1]);
        return 1;
    }
    QWidget window;
    window.setWindowTitle("Velkaro presets");
    std::vector<QWidget*> widgets;
    QTextStream lines(&list);
    for (;;) {
        int number, parent, x, y, width, height;
        lines >> number >> parent >> x >> y >> width >> height;
        if (lines.status() != QTextStream::Ok) break;
        auto* widget = new Picture(parent < 0 ? &window : widgets.at(parent),
                                   directory + QString("/%1").arg(number),
                                   QSize(width, height).expandedTo(QSize(1, 1)));
        widget->setGeometry(parent < 0 ? 0 : x, parent < 0 ? 0 : y, width, height);
        widgets.push_back(widget);
    }
    new velkaro::app::FirstFrameReport(window);
    window.showFullScreen();
    return application.exec();
}
