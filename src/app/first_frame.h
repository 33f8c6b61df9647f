// SPDX-License-Identifier: MIT
#pragma once
// The end of a run that measures the start-up: once the window's first frame is painted,
// one line on standard output, "first frame: processor P ms, resident R KB" (the processor
// time and the peak resident memory of the process so far), and the run ends in order.
// Header only, so that the start-up benchmark's bare Qt program reports the same way
// without linking anything of ours.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace velkaro::app {

// Watches a window for its first painted frame; it lives as the window's child.
class FirstFrameReport : public QObject {
  public:
    explicit FirstFrameReport(QWidget& window) : QObject(&window), window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

  private:
    // A frame is drawn by painting whatever of the window needs it: the window itself, or
    // only the widgets that cover it (a kiosk's stage and page). The first paint event of
    // any of them is sent while the first frame is drawn; the report is made from the event
    // loop right after, when the frame has been handed to the screen.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != &window_)
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const auto ms = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
            };
            std::printf("first frame: processor %.1f ms, resident %ld KB\n",
                        ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return false;
    }
    QWidget& window_;
};

}  // namespace velkaro::app
