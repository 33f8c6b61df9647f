// SPDX-License-Identifier: MIT
// A kiosk on a screen of another size than its page: velkaro-panel --kiosk on an 800 x 600
// X screen (Xvfb) under the demo's 1024 page draws the page whole, scaled by 800 / 1024.
// The screen itself, as xwd takes it, shows OK and ESC where the footer's keys 10 and 11
// are drawn once a change is pending, and a touch there (xdotool) reaches what is drawn.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "../support/files.h"
#include "panel_run.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The page's own pixels of what the test touches and looks at (1024 x 768, 15 twips a
// pixel): Schalter(12) (AutoJumpAlarms, 1 in the demo) and the footer's keys 10 (OK) and
// 11 (ESC), eleven alike across the footer at 687..768.
constexpr double kScale = 800.0 / 1024;
const QRectF kSwitch(432, 541, 63, 64);
const QRectF kOk(1024.0 * 9 / 11, 687, 1024.0 / 11, 81);
const QRectF kEscape(1024.0 * 10 / 11, 687, 1024.0 / 11, 81);

QRect onScreen(const QRectF& onPage) {
    return QRectF(onPage.topLeft() * kScale, onPage.size() * kScale).toRect();
}

// A screen as xwd writes it (ZPixmap, 32 bits a pixel, of either byte order); null for
// anything else.
QImage fromXwd(const QByteArray& file) {
    const auto field = [&](int index) {
        return qFromBigEndian<quint32>(file.constData() + 4 * index);
    };
    if (file.size() < 100 || field(2) != 2 || field(11) != 32) return {};
    const quint32 headerSize = field(0), width = field(4), height = field(5), order = field(7),
                  bytesPerLine = field(12), colours = field(19);
    const qsizetype pixels = headerSize + 12 * colours;
    if (file.size() < pixels + qsizetype(bytesPerLine) * height) return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        for (quint32 x = 0; x < width; ++x) {
            const char* at = file.constData() + pixels + y * bytesPerLine + 4 * x;
            const quint32 pixel =
                order == 0 ? qFromLittleEndian<quint32>(at) : qFromBigEndian<quint32>(at);
            image.setPixel(int(x), int(y), pixel | 0xff000000U);
        }
    }
    return image;
}

// How many pixels of `area` are of `colour`'s kind: its one strong channel well above the
// other two, as the tick's green and the cross's red are, and no grey of the page.
int pixelsLike(const QImage& screen, const QRect& area, Qt::GlobalColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            const int strong = colour == Qt::red ? c.red() : c.green();
            const int others =
                colour == Qt::red ? std::max(c.green(), c.blue()) : std::max(c.red(), c.blue());
            if (strong > 100 && strong > others + 50) ++count;
        }
    }
    return count;
}

class KioskScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        xvfb_.setProgram("Xvfb");
        xvfb_.setArguments({"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        xvfb_.start();
        ASSERT_TRUE(xvfb_.waitForStarted()) << "Xvfb (install-deps --test) does not start";
        for (int waited = 0; display_.isEmpty() && waited < 100; ++waited) {
            xvfb_.waitForReadyRead(100);
            display_ = ":" + QString::fromLatin1(xvfb_.readAllStandardOutput()).trimmed();
            if (display_ == ":") display_.clear();
        }
        ASSERT_FALSE(display_.isEmpty()) << "Xvfb named no display";
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("DISPLAY", display_);
        environment_.insert("QT_QPA_PLATFORM", "xcb");
    }

    void TearDown() override {
        for (QProcess* process : {&panel_, &xvfb_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(10000)) process->kill();
            process->waitForFinished();
        }
    }

    // The screen now.
    QImage screen() const {
        QProcess xwd;
        xwd.setProcessEnvironment(environment_);
        xwd.start("xwd", {"-root", "-silent", "-display", display_});
        xwd.waitForFinished(10000);
        return fromXwd(xwd.readAllStandardOutput());
    }

    // A press and release of the pointer at `at` on the screen, as a finger's touch.
    void touch(QPoint at) const {
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment_);
        xdotool.start("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                  "click", "1"});
        ASSERT_TRUE(xdotool.waitForFinished(10000));
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    }

    // Waits up to ten seconds for `done`.
    static bool waitFor(const std::function<bool()>& done) {
        for (int waited = 0; waited < 100; ++waited) {
            if (done()) return true;
            std::this_thread::sleep_for(100ms);
        }
        return done();
    }

    DemoProjectCopy demo_;
    QProcess xvfb_;
    QProcess panel_;
    QString display_;
    QProcessEnvironment environment_;
};

TEST_F(KioskScreen, ShowsTheWholePageOnASmallerScreenAndATouchOnTheDrawnOkApplies) {
    panel_.setProcessEnvironment(environment_);
    panel_.start(VELKARO_PANEL,
                 {"--kiosk", "--project", QString::fromStdString(demo_.project().string()),
                  "--state", QString::fromStdString((demo_.root() / "state").string())});
    ASSERT_TRUE(panel_.waitForStarted());
    const fs::path program = demo_.project() / "Parameter/Program.ini";
    ASSERT_NE(readFile(program).find("AutoJumpAlarms=1"), std::string::npos);

    // At rest the footer stands at the foot of the screen, neither cut off nor black.
    QImage shown;
    ASSERT_TRUE(waitFor([&] {
        shown = screen();
        return !shown.isNull() && shown.pixelColor(onScreen(kEscape).center()) != Qt::black;
    })) << "the page never showed on the screen";
    ASSERT_EQ(shown.size(), QSize(800, 600));

    // A touch on the drawn switch makes a change pending: OK shows its green tick, ESC
    // its red cross, each inside its key as drawn on the screen.
    touch(onScreen(kSwitch).center());
    const int keyPixels = onScreen(kOk).width() * onScreen(kOk).height();
    ASSERT_TRUE(waitFor([&] {
        shown = screen();
        return pixelsLike(shown, onScreen(kOk), Qt::green) > keyPixels / 20;
    })) << "no OK on the screen";
    EXPECT_GT(pixelsLike(shown, onScreen(kEscape), Qt::red), keyPixels / 20)
        << "no ESC on the screen";

    // A touch on the drawn OK applies the change.
    touch(onScreen(kOk).center());
    EXPECT_TRUE(waitFor([&] {
        return readFile(program).find("AutoJumpAlarms=0") != std::string::npos;
    })) << "OK did not apply";
}

}  // namespace
}  // namespace velkaro::testing
