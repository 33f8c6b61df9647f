// SPDX-License-Identifier: MIT
// bench-bare-panel DIR: the comparison of the panel's start-up, a bare Qt program that
// creates the same widgets as velkaro-panel's window and paints the same pixels. DIR holds
// "widgets.txt", one line per widget in creation order: its number, its parent's number
// (-1 for the page), x, y, width, height and 1 when shown; and a file "N" with the pixels
// that widget N paints itself, premultiplied ARGB (the startup benchmark writes both from
// the real window). It shows the page in a window under
// a menu bar, as velkaro-panel does, and reports its first frame as velkaro-panel does with
// --report-first-frame.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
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
    QMainWindow window;
    window.setWindowTitle("Velkaro presets");
    window.menuBar()->addMenu(new QMenu("&Engineer", &window));
    auto* stage = new QWidget(&window);
    window.setCentralWidget(stage);
    std::vector<QWidget*> widgets;
    QTextStream lines(&list);
    for (;;) {
        int number, parent, x, y, width, height, visible;
        lines >> number >> parent >> x >> y >> width >> height >> visible;
        if (lines.status() != QTextStream::Ok) break;
        auto* widget = new Picture(parent < 0 ? stage : widgets.at(parent),
                                   directory + QString("/%1").arg(number),
                                   QSize(width, height).expandedTo(QSize(1, 1)));
        widget->setGeometry(x, y, width, height);
        widget->setVisible(visible != 0);
        widgets.push_back(widget);
    }
    const QSize page = widgets.empty() ? QSize(1024, 768) : widgets.front()->size();
    window.setFixedSize(page.width(), page.height() + window.menuBar()->sizeHint().height());
    new velkaro::app::FirstFrameReport(window);
    window.show();
    return application.exec();
}
