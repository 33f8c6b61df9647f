// SPDX-License-Identifier: MIT
// The window fits its screen: the page alone on the whole screen when asked or when the
// screen has exactly the page's size, in a window with the engineer's menu bar otherwise;
// F12 opens the engineer's menu in either form.

#include "app/panel_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "../support/temp_dir.h"
#include "host/platform.h"

namespace velkaro::testing {
namespace {

namespace fs = std::filesystem;

class PanelWindowTest : public ::testing::Test {
  protected:
    // A window over a copy of the demo project whose page is laid out for `width`.
    std::unique_ptr<app::PanelWindow> open(int width, std::optional<app::WindowForm> form) {
        fs::copy(fs::path(VELKARO_SOURCE_DIR) / "examples/demo-project", dir_.path() / "project",
                 fs::copy_options::recursive);
        runtime::EnvironmentOptions options;
        options.projectDir = (dir_.path() / "project").string();
        options.stateDir = (dir_.path() / "state").string();
        options.mode = runtime::RunMode::Window;
        environment_ = std::make_unique<runtime::Environment>(options);
        scope_ = std::make_unique<host::PlatformScope>(environment_->services());
        environment_->variables().write("parameter<.aufloesung>",
                                        Variant(static_cast<std::int16_t>(width)));
        return std::make_unique<app::PanelWindow>(*environment_, form);
    }

    static QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }

    // Where the page lies in the window's central widget.
    static QRect pageGeometry(const app::PanelWindow& window) {
        return window.centralWidget()
            ->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
            ->geometry();
    }

    static bool menuBarShown(const app::PanelWindow& window) {
        return !window.menuBar()->actions().isEmpty();
    }

    TempDir dir_;
    std::unique_ptr<runtime::Environment> environment_;
    std::unique_ptr<host::PlatformScope> scope_;
};

TEST_F(PanelWindowTest, KioskShowsThePageAloneInTheMiddleOfTheWholeScreen) {
    const auto window = open(800, app::WindowForm::FullScreen);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(window->size(), screenSize());
    EXPECT_FALSE(menuBarShown(*window));
    EXPECT_EQ(pageGeometry(*window), QRect(112, 84, 800, 600));
}

TEST_F(PanelWindowTest, AScreenOfThePagesSizeIsFilledByDefault) {
    ASSERT_EQ(screenSize(), QSize(1024, 768));
    const auto window = open(1024, std::nullopt);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(menuBarShown(*window));
    EXPECT_EQ(pageGeometry(*window), QRect(0, 0, 1024, 768));
}

TEST_F(PanelWindowTest, OtherwiseTheWindowHoldsThePageAndTheMenuBar) {
    const auto window = open(800, std::nullopt);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(menuBarShown(*window));
    EXPECT_EQ(window->size(), QSize(800, 600 + window->menuBar()->sizeHint().height()));
}

// In kiosk mode at 800 the page stands in the middle of the screen: the menu opens at the
// page's corner, not the screen's, its first item chosen for the keyboard.
TEST_F(PanelWindowTest, F12OpensTheEngineersMenuAtThePagesCornerWithItsFirstItemChosen) {
    const auto window = open(800, app::WindowForm::FullScreen);
    QMenu* engineer = window->findChild<QMenu*>();
    ASSERT_NE(engineer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F12);
    EXPECT_TRUE(engineer->isVisible());
    EXPECT_EQ(engineer->pos(), window->mapToGlobal(pageGeometry(*window).topLeft()));
    ASSERT_FALSE(engineer->actions().isEmpty());
    EXPECT_EQ(engineer->activeAction(), engineer->actions().first());
    engineer->close();
}

// A message box takes the keyboard while it stands; answered, it gives it back to the page's
// window, where F12 opens the engineer's menu again with its first item chosen.
TEST_F(PanelWindowTest, F12WorksAfterAMessageBoxWasAnswered) {
    const auto window = open(800, std::nullopt);
    QMenu* engineer = window->findChild<QMenu*>();
    ASSERT_NE(engineer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    bool answered = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
        answered = true;
    });
    host::platform().messages().show("Datum ungültig");
    ASSERT_TRUE(answered);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_F12);
    EXPECT_TRUE(engineer->isVisible());
    ASSERT_FALSE(engineer->actions().isEmpty());
    EXPECT_EQ(engineer->activeAction(), engineer->actions().first());
    engineer->close();
}

// On a panel (kiosk) only an engineer may end the page: the menu offers Quit at the access
// level the operator holds when it opens, 5 and only 5; on the desk always.
TEST_F(PanelWindowTest, TheKiosksMenuOffersQuitOnlyAtAccessLevelFive) {
    const struct {
        std::optional<app::WindowForm> form;
        int level;
        bool quit;
    } cases[] = {{app::WindowForm::FullScreen, 4, false},
                 {app::WindowForm::FullScreen, 5, true},
                 {std::nullopt, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto window = open(800, c.form);
        environment_->variables().write("Ch-1.intern<.passwort>",
                                        Variant(static_cast<std::int16_t>(c.level)));
        QMenu* engineer = window->findChild<QMenu*>();
        ASSERT_NE(engineer, nullptr);
        emit engineer->aboutToShow();
        const QList<QAction*> actions = engineer->actions();
        const auto quit = std::find_if(actions.begin(), actions.end(),
                                       [](QAction* a) { return a->text() == "&Quit"; });
        ASSERT_NE(quit, actions.end());
        EXPECT_EQ((*quit)->isVisible(), c.quit);
        window.reset();
        scope_.reset();
        environment_.reset();
        fs::remove_all(dir_.path() / "project");
    }
}

}  // namespace
}  // namespace velkaro::testing
