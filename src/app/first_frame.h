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
    explicit FirstFrameReport(QWidget& window) : QObject(&window) {
        window.installEventFilter(this);
    }

  private:
    // The window's first paint event is sent while its frame is drawn; the report is made
    // from the event loop right after, when the frame has been handed to the screen.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const auto ms = [](const timeval& t) {
                    return static_cast<double>(t.tv_sec) * 1e3 +
                           static_cast<double>(t.tv_usec) / 1e3;
                };
                std::printf("first frame: processor %.1f ms, resident %ld KB\n",
                            ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }
    bool seen_ = false;
};

}  // namespace velkaro::app
