// SPDX-License-Identifier: MIT
// The window fits its screen: the page alone on the whole screen, scaled to fit it, when
// asked or when the screen has exactly the page's size, in a window with the engineer's
// menu bar otherwise; F12 opens the engineer's menu in either form.

#include "app/window/panel_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDockWidget>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "../support/window_fixture.h"
#include "app/views/page_stage.h"
#include "host/platform.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/login_view.h"

namespace velkaro::testing {
namespace {

class PanelWindowTest : public WindowFixture {
  protected:
    static QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }

    // Where the page lies in the window's central widget, drawn at its own size (beside
    // the view that shows it scaled down).
    static QRect pageGeometry(const app::PanelWindow& window) {
        for (QWidget* child :
             window.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (qobject_cast<QGraphicsView*>(child) == nullptr) return child->geometry();
        return {};
    }

    // The page as the stage holds it: in the scene of the view that draws it scaled, or
    // beside the view at its own size.
    static QWidget* heldPage(const QWidget& stage) {
        const auto* view = stage.findChild<QGraphicsView*>();
        if (view != nullptr && view->isVisible()) {
            const QList<QGraphicsItem*> items = view->scene()->items();
            return items.isEmpty() ? nullptr
                                   : static_cast<QGraphicsProxyWidget*>(items.first())->widget();
        }
        for (QWidget* child : stage.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child != view) return child;
        return nullptr;
    }

    static bool menuBarShown(const app::PanelWindow& window) {
        return !window.menuBar()->actions().isEmpty();
    }

    void pressSwitchThenOk(QWidget& stage, const QWidget& pageWidget);
};

TEST_F(PanelWindowTest, AScreenOfThePagesSizeIsFilledByDefault) {
    ASSERT_EQ(screenSize(), QSize(1024, 768));
    const auto window = open(1024, std::nullopt);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(menuBarShown(*window));
    EXPECT_EQ(pageGeometry(*window), QRect(0, 0, 1024, 768));
}

// This screen has no room for the desk preview beside the page: it starts hidden
// (tests/desk).
TEST_F(PanelWindowTest, OtherwiseTheWindowHoldsThePageAndTheMenuBar) {
    const auto window = open(800, std::nullopt);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(menuBarShown(*window));
    EXPECT_EQ(window->size(), QSize(800, 600 + window->menuBar()->sizeHint().height()));
    const auto* desk = window->findChild<QDockWidget*>();
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(desk->isHidden());
    // Tab reaches the page's controls.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* keyboard = QApplication::focusWidget();
    QTest::keyClick(keyboard != nullptr ? keyboard : window.get(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(window->centralWidget()->isAncestorOf(QApplication::focusWidget()));
}

// In a kiosk the 1280 page is drawn scaled down in the middle of the 1024 x 768 screen: the
// menu opens at the drawn page's corner, not the screen's, its first item chosen for the
// keyboard.
TEST_F(PanelWindowTest, F12OpensTheEngineersMenuAtThePagesCornerWithItsFirstItemChosen) {
    const auto window = open(1280, app::WindowForm::FullScreen);
    const auto& stage = static_cast<const app::PageStage&>(*window->centralWidget());
    ASSERT_EQ(stage.drawnPageOnScreen().topLeft(), window->mapToGlobal(QPoint(32, 0)));
    QMenu* engineer = window->findChild<QMenu*>();
    ASSERT_NE(engineer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F12);
    EXPECT_TRUE(engineer->isVisible());
    EXPECT_EQ(engineer->pos(), stage.drawnPageOnScreen().topLeft());
    ASSERT_FALSE(engineer->actions().isEmpty());
    EXPECT_EQ(engineer->activeAction(), engineer->actions().first());
    engineer->close();
}

// Where a point of the page is drawn on the window's stage, the page scaled down to fit it,
// its aspect kept and centred.
QPoint drawnAt(const QWidget& stage, QSize page, QPointF onPage) {
    const double scale = std::min(static_cast<double>(stage.width()) / page.width(),
                                  static_cast<double>(stage.height()) / page.height());
    const QPointF corner((stage.width() - page.width() * scale) / 2,
                         (stage.height() - page.height() * scale) / 2);
    return (corner + onPage * scale).toPoint();
}

// A press on the stage at `at`, through the toolkit to the widget there.
void pressOnStage(QWidget& stage, QPoint at) {
    QWidget* receiver = stage.childAt(at);
    ASSERT_NE(receiver, nullptr);
    QTest::mouseClick(receiver, Qt::LeftButton, {}, receiver->mapFrom(&stage, at));
}

// A press where a switch is drawn toggles it, a press where OK is drawn applies.
void PanelWindowTest::pressSwitchThenOk(QWidget& stage, const QWidget& pageWidget) {
    const char* const jumps = "Ch-1.int_linie<.li_b_sprung>";
    auto* schalter = pageWidget.findChild<QWidget*>("Schalter(12)");
    auto* footer = pageWidget.findChild<QWidget*>("Fußzeile");
    ASSERT_NE(schalter, nullptr);
    ASSERT_NE(footer, nullptr);
    const QSize page = pageWidget.size();
    const std::int16_t before = environment_->variables().read(jumps).toInteger();
    pressOnStage(stage, drawnAt(stage, page, QRectF(schalter->geometry()).center()));
    ASSERT_TRUE(environment_->operatorInterface().changesPending());
    // OK is footer key 10 of 11.
    const QRectF footerRect(footer->geometry());
    const QPointF ok(footerRect.left() + footerRect.width() * 9.5 / 11, footerRect.center().y());
    pressOnStage(stage, drawnAt(stage, page, ok));
    EXPECT_FALSE(environment_->operatorInterface().changesPending());
    EXPECT_EQ(environment_->variables().read(jumps).toInteger(), before ^ 1);
}

// A window smaller than the page shows the whole page scaled down, never cut off: a press
// where a switch is drawn toggles it, a press where OK is drawn applies. The window is
// never smaller than the page at 640 pixels wide, nor larger than the page, where it shows
// the page as it is.
TEST_F(PanelWindowTest, AWindowSmallerThanThePageShowsItScaledDownAndPressesReachWhatIsDrawn) {
    const auto window = open(1024, app::WindowForm::Windowed);
    QWidget& stage = *window->centralWidget();
    const QSize page(1024, 768);
    window->resize(700, 520);
    QCoreApplication::processEvents();
    ASSERT_LT(stage.height(), page.height());
    auto* view = stage.findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), stage.rect());
    const QList<QGraphicsItem*> items = view->scene()->items();
    ASSERT_EQ(items.size(), 1);
    QWidget* pageWidget = static_cast<QGraphicsProxyWidget*>(items.first())->widget();
    ASSERT_NE(pageWidget, nullptr);
    EXPECT_EQ(pageWidget->size(), page);  // nothing of the page moves in its own pixels

    pressSwitchThenOk(stage, *pageWidget);

    // The keyboard reaches the page through the view: Tab walks its controls; the
    // engineer's menu opens at the drawn page's corner.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(pageWidget->focusWidget(), nullptr);
    EXPECT_TRUE(pageWidget->isAncestorOf(pageWidget->focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    QMenu* engineer = window->findChild<QMenu*>();
    ASSERT_NE(engineer, nullptr);
    EXPECT_TRUE(engineer->isVisible());
    EXPECT_EQ(engineer->pos(), stage.mapToGlobal(drawnAt(stage, page, QPointF(0, 0))));
    engineer->close();

    window->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(stage.size(), QSize(640, 480));

    window->resize(2000, 2000);
    QCoreApplication::processEvents();
    EXPECT_EQ(stage.size(), page);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(pageGeometry(*window), QRect(QPoint(0, 0), page));
}

// A kiosk fills its screen with the whole page, scaled down or up to fit, its aspect kept
// and centred; touches reach what is drawn under them. On the 1024 x 768 screen: the 1280
// page scaled down (OK and ESC are no longer cut off below), the 800 page scaled up, the 1024
// page as it is.
TEST_F(PanelWindowTest, AKioskShowsTheWholePageScaledToFitTheScreen) {
    const struct {
        int width;
        double scale;
        QRect drawn;
    } cases[] = {{1280, 0.75, QRect(32, 0, 960, 768)},
                 {800, 1.28, QRect(0, 0, 1024, 768)},
                 {1024, 1, QRect(0, 0, 1024, 768)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto window = open(c.width, app::WindowForm::FullScreen);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->isFullScreen());
        EXPECT_FALSE(menuBarShown(*window));
        auto& stage = static_cast<app::PageStage&>(*window->centralWidget());
        ASSERT_EQ(stage.size(), screenSize());
        EXPECT_DOUBLE_EQ(stage.scale(), c.scale);
        EXPECT_EQ(stage.drawnPageOnScreen(),
                  QRect(window->mapToGlobal(c.drawn.topLeft()), c.drawn.size()));
        auto* view = stage.findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->isVisible(), c.scale != 1);
        QWidget* pageWidget = heldPage(stage);
        ASSERT_NE(pageWidget, nullptr);
        pressSwitchThenOk(stage, *pageWidget);
    }
}

// Opening, the panel gives its first control the focus unseen, so that a touch panel shows
// no frame at rest; the frame shows once the keyboard moved the focus, drawn over the page
// around the control that has it, and a touch hides it again. So in a kiosk whose page is
// drawn at its own size (1024) and in one whose page is drawn scaled (800).
TEST_F(PanelWindowTest, TheFocusIsFramedOnceTheKeyboardMovedItUntilATouch) {
    for (const int width : {1024, 800}) {
        SCOPED_TRACE(width);
        const auto window = open(width, app::WindowForm::FullScreen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget& stage = *window->centralWidget();
        QWidget* page = heldPage(stage);
        ASSERT_NE(page, nullptr);
        const QWidget* frame = page->findChild<QWidget*>("FocusFrame");
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isVisible());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* second = page->focusWidget();
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(page->isAncestorOf(second));
        ASSERT_TRUE(frame->isVisible());
        const QRect framed(second->mapTo(page, QPoint(0, 0)), second->size());
        EXPECT_TRUE(frame->geometry().contains(framed));
        const QImage shown = page->grab().toImage();
        EXPECT_EQ(shown.pixelColor(frame->geometry().topLeft() + QPoint(1, 1)),
                  runtime::palette::colour(runtime::palette::Role::Focus));
        pressOnStage(stage, drawnAt(stage, page->size(), QPointF(5, 200)));
        EXPECT_FALSE(frame->isVisible());
    }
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

// A box of the start (here: the page's language database is missing) stands over the page
// in its shown window, in a kiosk and in a window, not over an empty screen; the run goes
// on once it is answered.
TEST_F(PanelWindowTest, ABoxOfTheStartStandsOverThePageInItsWindow) {
    for (const auto form : {app::WindowForm::FullScreen, app::WindowForm::Windowed}) {
        SCOPED_TRACE(form == app::WindowForm::FullScreen ? "kiosk" : "window");
        std::unique_ptr<app::PanelWindow> window;
        QStringList answered;
        bool overThePage = false;
        // Answers every box, also one that would come while the window is being made.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            if (answered.isEmpty() && window != nullptr) {
                const QWidget* page = heldPage(*window->centralWidget());
                const QImage shown = window->grab().toImage();
                // The page's header band is drawn beneath the box, not the black stage.
                overThePage = box->parentWidget() == window.get() && window->isVisible() &&
                              page != nullptr && page->isVisible() &&
                              shown.pixelColor(shown.width() / 2, 5) != QColor(Qt::black);
            }
            answered << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        answer.start(10);
        window = open(1024, form, [](const std::filesystem::path& project) {
            std::filesystem::remove(project / "Program/Panvex.mdb");
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answered.isEmpty(); }, 5000));
        EXPECT_TRUE(overThePage);
        EXPECT_TRUE(answered.first().contains("Panvex.mdb")) << answered.first().toStdString();
        window.reset();
    }
}

// On a panel no window manager places a dialog: each of the engineer's views opens over
// the page, no larger than it and centred on it (the journal's view would be wider than an
// 800 page), with keys for a finger.
TEST_F(PanelWindowTest, TheEngineersViewsOpenOverThePageAndFitIt) {
    const auto window = open(1280, app::WindowForm::FullScreen);
    const QRect page =
        static_cast<const app::PageStage&>(*window->centralWidget()).drawnPageOnScreen();
    QMenu* engineer = window->findChild<QMenu*>();
    ASSERT_NE(engineer, nullptr);
    for (const QString item : {"&Error reports…", "&Journal of changes…"}) {
        SCOPED_TRACE(item.toStdString());
        const QList<QAction*> actions = engineer->actions();
        const auto action = std::find_if(actions.begin(), actions.end(),
                                         [&](QAction* a) { return a->text() == item; });
        ASSERT_NE(action, actions.end());
        QRect shown;
        QTimer::singleShot(0, [&] {
            QWidget* view = QApplication::activeModalWidget();
            ASSERT_NE(view, nullptr);
            shown = view->frameGeometry();
            // Its keys are large enough for a finger.
            for (const QPushButton* key : view->findChildren<QPushButton*>())
                EXPECT_GE(key->height(), 44) << key->text().toStdString();
            view->close();
        });
        (*action)->trigger();
        EXPECT_TRUE(page.contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        EXPECT_LE((shown.center() - page.center()).manhattanLength(), 4);
    }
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
    }
}

// On a kiosk the operator touches footer key 3, logs in as the demo user and goes on at
// level 3 on the page created again in the same window; Quit is still an engineer's.
TEST_F(PanelWindowTest, AKioskLogsInOnFooterKeyThreeAndShowsThePageAgainAtTheNewLevel) {
    auto window = open(1024, app::WindowForm::FullScreen);
    environment_->variables().write("Ch-1.intern<.passwort>", Variant(std::int16_t{0}));
    // git keeps no file's mode: the users file of a checkout is the engineer's to protect.
    chmod((dir_.path() / "project/velkaro-users").c_str(), 0600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Key 3 of the footer across the page's foot (1024 x 768).
    const QPoint key3(1024 * 5 / 22, 740);
    QWidget* footer = window->childAt(key3);
    ASSERT_NE(footer, nullptr);
    QTest::mouseClick(footer, Qt::LeftButton, {}, footer->mapFrom(window.get(), key3));
    runtime::LoginView* view = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (auto* login = dynamic_cast<runtime::LoginView*>(child)) view = login;
    ASSERT_NE(view, nullptr);
    auto* secret = view->findChild<QLineEdit*>();
    QTest::keyClicks(secret, "1234");
    QTest::keyClick(secret, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(environment_->variables().read("Ch-1.intern<.passwort>"), Variant(std::int16_t{3}));
    EXPECT_EQ(environment_->access().user(), "demo");
    EXPECT_EQ(pageGeometry(*window), QRect(0, 0, 1024, 768));
    for (QWidget* child : window->findChildren<QWidget*>())
        EXPECT_EQ(dynamic_cast<runtime::LoginView*>(child), nullptr);
    QMenu* engineer = window->findChild<QMenu*>();
    emit engineer->aboutToShow();
    for (QAction* action : engineer->actions()) {
        if (action->text() == "&Quit") {
            EXPECT_FALSE(action->isVisible());
        }
    }
}

}  // namespace
}  // namespace velkaro::testing
