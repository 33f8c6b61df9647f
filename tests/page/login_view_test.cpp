// SPDX-License-Identifier: MIT
// The login view over the page, worked as the operator works it: footer key 3 opens it, the
// user is chosen from the list, the secret typed on its keypad or a keyboard, OK logs in
// and the page is created again for the level; its keys are large enough for a finger and
// lie on the page at every width; after wrong tries OK waits, counting down. Beside it the
// host's other views: the information view on key 9, the run's reports on key 5.

#include "runtime/widgets/login_view.h"

#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/hosting/host_keys.h"
#include "panel_run.h"
#include "runtime/widgets/information_view.h"
#include "runtime/widgets/shown_list_view.h"

namespace velkaro::testing {
namespace {

class LoginViewTest : public ::testing::Test {
  protected:
    void start(int width = 1024) {
        chmod((page_.demo.project() / "velkaro-users").c_str(), 0600);
        page_.set("parameter<.aufloesung>", Variant(static_cast<std::int16_t>(width)));
        page_.set("Ch-1.intern<.passwort>", Variant(std::int16_t{0}));
        page_.environment.clock().set(host::DateTime{2026, 12, 22, 10, 0, 1});
        page_.host.create();
        page_.host.show();
    }

    runtime::LoginView* open() {
        page_.host.driver().clickFooterKey(3);
        return view();
    }
    runtime::LoginView* view() { return dynamic_cast<runtime::LoginView*>(keys_.openView()); }

    // The operator touches the key with `face` in the view.
    void press(const QString& face) {
        for (QPushButton* key : view()->findChildren<QPushButton*>()) {
            if (key->text() == face) {
                QTest::mouseClick(key, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no key " << face.toStdString();
    }
    void choose(const QString& user) {
        auto* list = view()->findChild<QListWidget*>();
        const QList<QListWidgetItem*> items = list->findItems(user, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
    }
    QPushButton* ok() {
        for (QPushButton* key : view()->findChildren<QPushButton*>())
            if (key->text() == "OK") return key;
        return nullptr;
    }
    int level() { return page_.environment.variables().read("Ch-1.intern<.passwort>").toInteger(); }
    // What the queued creation of the page and the views' going wait for.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PageInProcess page_;
    app::HostKeys keys_{page_.environment, page_.host, [] { return std::string(); },
                        [this] {
                            page_.host.terminate();
                            page_.host.create();
                            page_.host.show();
                        }};
};

TEST_F(LoginViewTest, TheKeypadTypesTheSecretAndOkLogsInForAPageCreatedAgain) {
    start();
    ASSERT_NE(open(), nullptr);
    // The only user is chosen already; choosing again keeps it.
    EXPECT_TRUE(ok()->isEnabled());
    choose("demo");
    for (const char* digit : {"1", "2", "3", "4"}) press(digit);
    EXPECT_EQ(view()->findChild<QLineEdit*>()->text(), "1234");
    const Velkaro* before = &page_.host.page();
    press("OK");
    EXPECT_EQ(level(), 3);
    settle();
    EXPECT_EQ(view(), nullptr);
    EXPECT_NE(&page_.host.page(), before);
    EXPECT_TRUE(page_.host.shown());
    EXPECT_TRUE(page_.host.driver().find("Sollwert(8)")->enabled());
}

TEST_F(LoginViewTest, AKeyboardTypesTooAndTheShiftKeyGivesOneCapital) {
    start();
    open();
    choose("demo");
    auto* secret = view()->findChild<QLineEdit*>();
    EXPECT_EQ(view()->focusWidget(), secret);  // where the keyboard types
    // Tab walks the view alone: no input of the page beneath it takes the keyboard.
    QTest::keyClick(secret, Qt::Key_Tab);
    EXPECT_EQ(view()->focusWidget(), secret);
    press("⇧");
    press("A");
    press("a");
    EXPECT_EQ(secret->text(), "Aa");
    press("⌫");
    press("⌫");
    // What the keypad cannot type the keyboard cannot either.
    QTest::keyClicks(secret, "12!3 4");
    EXPECT_EQ(secret->text(), "1234");
    QTest::keyClick(secret, Qt::Key_Return);
    EXPECT_EQ(level(), 3);
}

TEST_F(LoginViewTest, CancelAndEscapeCloseItAndNothingChanges) {
    start();
    open();
    press("Abbrechen");
    settle();
    EXPECT_EQ(view(), nullptr);
    open();
    QTest::keyClick(view()->findChild<QLineEdit*>(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(level(), 0);
}

TEST_F(LoginViewTest, AfterFiveWrongTriesOkWaitsAndTheViewCountsDown) {
    start();
    open();
    choose("demo");
    for (int i = 0; i < 5; ++i) {
        for (const char* digit : {"9", "9", "9", "9"}) press(digit);
        press("OK");
    }
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_EQ(view()->message(), "Die Anmeldung wartet noch 30 s");
    page_.environment.virtualTime()->advance(29000);
    EXPECT_EQ(view()->message(), "Die Anmeldung wartet noch 1 s");
    page_.environment.virtualTime()->advance(1000);
    EXPECT_EQ(view()->message(), "");
    EXPECT_TRUE(ok()->isEnabled());
}

// Key 9 tells what the panel is and how it stands, key 5 what the run reported; one view
// at a time stands over the page.
TEST_F(LoginViewTest, KeysNineAndFiveShowThePanelAndWhatTheRunReported) {
    start();
    page_.host.driver().clickFooterKey(1);
    page_.host.driver().clickFooterKey(9);
    auto* information = dynamic_cast<runtime::InformationView*>(keys_.openView());
    ASSERT_NE(information, nullptr);
    QStringList lines;
    for (const QLabel* label : information->findChildren<QLabel*>()) lines << label->text();
    const QString project = QString::fromStdString(page_.environment.fullPath(""));
    for (const QString& line :
         {QString("Programmversion"), QString(VELKARO_VERSION), QString("Projekt"), project,
          QString("Maschine"), QString("keine"), QString("Panel-Linie"), QString("nicht geteilt"),
          QString("Zugriffsstufe"), QString("0"), QString("Benutzer"), QString("niemand")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    page_.host.driver().clickFooterKey(5);
    auto* reports = dynamic_cast<runtime::ShownListView*>(keys_.openView());
    ASSERT_NE(reports, nullptr);
    auto* list = reports->findChild<QListWidget*>();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(),
              "2026-12-22 10:00:01  Hinweis: Dieses Panel hat eine Seite: es gibt keine andere "
              "Seite");
    settle();
    int views = 0;
    for (QWidget* child : page_.host.site().widget().findChildren<QWidget*>())
        views += dynamic_cast<runtime::PageOverlay*>(child) != nullptr;
    EXPECT_EQ(views, 1);
}

TEST(LoginViewLayout, EveryKeyIsAFingersSizeAndTheWholeViewLiesOnThePage) {
    for (const int width : {800, 1024, 1280}) {
        SCOPED_TRACE(width);
        PageInProcess page;
        app::HostKeys keys{page.environment, page.host, [] { return std::string(); }, [] {}};
        page.set("parameter<.aufloesung>", Variant(static_cast<std::int16_t>(width)));
        page.host.create();
        page.host.show();
        page.host.driver().clickFooterKey(3);
        QWidget& surface = page.host.site().widget();
        auto* view = dynamic_cast<runtime::LoginView*>(keys.openView());
        ASSERT_NE(view, nullptr);
        const QList<QPushButton*> keys_ = view->findChildren<QPushButton*>();
        EXPECT_EQ(keys_.size(), 36 + 2 + 3);  // letters and digits, shift and backspace, OK...
        for (const QWidget* part : view->findChildren<QWidget*>()) {
            if (!part->isVisible()) continue;
            const QRect onPage(part->mapTo(&surface, QPoint(0, 0)), part->size());
            EXPECT_TRUE(surface.rect().contains(onPage)) << part->metaObject()->className();
        }
        for (const QPushButton* key : keys_) {
            EXPECT_GE(key->width(), 48) << key->text().toStdString();
            EXPECT_GE(key->height(), 48) << key->text().toStdString();
        }
    }
}

}  // namespace
}  // namespace velkaro::testing
