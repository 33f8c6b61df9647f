// SPDX-License-Identifier: MIT
// The desk preview beside the page in a window of its own: absent in a kiosk, hidden and
// shown by the engineer with the window fitting the page; its edits reach the page
// through the process variables once the page reads them again, "create again" lays the
// page out anew; its list follows what the run shows, and its overlay marks the touch
// cells over the page.

#include "app/desk/desk_dock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "../support/window_fixture.h"
#include "app/desk/desk_overlay.h"
#include "app/desk/desk_settings_panel.h"
#include "app/desk/desk_shown_panel.h"
#include "app/views/page_stage.h"
#include "runtime/core/notices.h"
#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/controls/touch_cells.h"

namespace velkaro::testing {
namespace {

constexpr const char* kAccessLevel = "Ch-1.intern<.passwort>";
constexpr const char* kWidth = "parameter<.aufloesung>";

class DeskDockTest : public WindowFixture {
  protected:
    static app::DeskDock* deskOf(const app::PanelWindow& window) {
        return dynamic_cast<app::DeskDock*>(window.findChild<QDockWidget*>());
    }

    // The page's widget on the window's stage.
    static QWidget* pageOf(const app::PanelWindow& window) {
        for (QObject* child : window.centralWidget()->children()) {
            if (auto* page = dynamic_cast<runtime::ControlView*>(child)) return page;
        }
        return nullptr;
    }

    // The window as it shows, into the folder that VELKARO_DESK_PNG_DIR names, if any.
    static void saveScreenshot(app::PanelWindow& window, const QString& name) {
        const char* folder = std::getenv("VELKARO_DESK_PNG_DIR");
        if (folder == nullptr) return;
        QCoreApplication::processEvents();  // the layouts settle
        window.grab().save(QString(folder) + "/" + name);
    }

    static void press(app::DeskDock& desk, const QString& key) {
        for (QPushButton* button : desk.findChildren<QPushButton*>()) {
            if (button->text() == key) return button->click();
        }
        FAIL() << "no key " << key.toStdString();
    }
};

TEST_F(DeskDockTest, LiesBesideThePageInAWindowOfItsOwnOnlyAndCtrlDHidesIt) {
    auto window = open(800, std::nullopt);
    app::DeskDock* desk = deskOf(*window);
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(desk->isVisible());
    EXPECT_EQ(window->centralWidget()->size(), QSize(800, 600));
    EXPECT_GE(window->width(), 800 + app::DeskDock::kWidth);

    QAction* shown = desk->toggleViewAction();
    EXPECT_EQ(shown->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_TRUE(window->findChild<QMenu*>()->actions().contains(shown));
    shown->trigger();
    QCoreApplication::processEvents();  // the window fits once its layout settled
    EXPECT_FALSE(desk->isVisible());
    EXPECT_EQ(window->width(), 800);
    EXPECT_EQ(window->centralWidget()->size(), QSize(800, 600));
    shown->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(desk->isVisible());
    EXPECT_GE(window->width(), 800 + app::DeskDock::kWidth);

    // The kiosk is the panel itself (as is a screen of the page's size, the same form).
    window.reset();
    window = open(800, app::WindowForm::FullScreen);
    EXPECT_EQ(deskOf(*window), nullptr);
}

TEST_F(DeskDockTest, AnAccessLevelChosenInTheDockLocksTheInputsOnceThePageIsCreatedAgain) {
    const auto window = open(800, std::nullopt);
    app::DeskDock& desk = *deskOf(*window);
    ASSERT_TRUE(pageOf(*window)->findChild<QWidget*>("Sollwert(5)")->isEnabled());

    desk.settings().choose(kAccessLevel, std::int16_t{0});
    EXPECT_EQ(environment_->processVariables().read(kAccessLevel), Variant(std::int16_t{0}));
    EXPECT_EQ(desk.settings().waitingText(kAccessLevel), "create again");
    EXPECT_TRUE(pageOf(*window)->findChild<QWidget*>("Sollwert(5)")->isEnabled());
    // The reminder reads 4.5:1 on what it stands on.
    for (const QLabel* label : desk.findChildren<QLabel*>()) {
        if (label->text() != "create again") continue;
        EXPECT_GE(runtime::palette::contrastRatio(label->palette().color(QPalette::WindowText),
                                                  label->palette().color(QPalette::Window)),
                  runtime::palette::kTextContrast);
    }

    press(desk, "Create again");
    for (const char* input : {"Sollwert(5)", "Sollwert(8)", "FormatDatum"})
        EXPECT_FALSE(pageOf(*window)->findChild<QWidget*>(input)->isEnabled()) << input;
    EXPECT_EQ(desk.settings().waitingText(kAccessLevel), "");
    EXPECT_TRUE(environment_->allErrors().empty());
}

TEST_F(DeskDockTest, CreateAgainAtAnotherWidthLaysThePageOutForItWithoutAnErrorReport) {
    const auto window = open(800, std::nullopt);
    app::DeskDock& desk = *deskOf(*window);
    desk.settings().choose(kWidth, std::int16_t{1024});
    EXPECT_EQ(pageOf(*window)->size(), QSize(800, 600));

    press(desk, "Create again");
    EXPECT_EQ(pageOf(*window)->size(), QSize(1024, 768));
    EXPECT_EQ(window->centralWidget()->size(), QSize(1024, 768));
    EXPECT_GE(window->width(), 1024 + app::DeskDock::kWidth);
    EXPECT_TRUE(environment_->allErrors().empty());
    // Hiding the dock gives the window back the page's own width.
    desk.toggleViewAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), 1024);
    for (const QString& line : desk.shown().lines()) EXPECT_FALSE(line.contains("Error report"));
}

// The languages are offered by number and name, and the number is what is written.
TEST_F(DeskDockTest, OffersThePagesLanguagesByNumberAndNameAndWritesTheNumber) {
    const auto window = open(1024, std::nullopt);
    QComboBox* display = nullptr;
    for (QComboBox* box : deskOf(*window)->findChildren<QComboBox*>()) {
        if (box->currentData() == QVariant(1031)) display = box;
    }
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->currentText(), "1031 Deutsch");
    const int english = display->findData(1033);
    ASSERT_GE(english, 0);
    EXPECT_EQ(display->itemText(english), "1033 Englisch");

    display->setCurrentIndex(english);
    emit display->activated(english);
    EXPECT_EQ(environment_->processVariables().read("Ch-1.param_client<.sprache>"),
              Variant(std::int16_t{1033}));
}

// A value the page cannot take is refused where it is chosen and never reaches the page.
TEST_F(DeskDockTest, AValueOfTheWrongRangeIsRefusedInTheDock) {
    const auto window = open(800, std::nullopt);
    app::DeskSettingsPanel& settings = deskOf(*window)->settings();
    settings.choose(kWidth, std::int32_t{70000});
    EXPECT_TRUE(settings.refusal().startsWith("Width not written: "))
        << settings.refusal().toStdString();
    EXPECT_EQ(settings.waitingText(kWidth), "");
    EXPECT_EQ(environment_->processVariables().read(kWidth), Variant(std::int16_t{800}));
}

TEST_F(DeskDockTest, ListsTheRunsReportsBoxesAndNoticesAndNamesItsFiles) {
    const auto window = open(1024, app::WindowForm::Windowed);
    app::DeskDock& desk = *deskOf(*window);
    const host::Services services = environment_->services();
    services.notices->definitionsUnavailable();
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    services.messages->show("Datei C:\\MorvekPresets.ini fehlt");
    {
        auto report = services.errorReports->create();
        double number = 53;
        std::string description = "Text catalogue can not be opened";
        std::string source = "VisiWin.Texts";
        report->ErrMessage(number, description, source, "###TextCatalogue", true);
        report->CloseMe();
    }
    const QStringList lines = desk.shown().lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(
        " Notice: " +
        QString::fromStdString(runtime::definitionsUnavailableText(environment_->texts()))))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" Message box: Datei C:\\MorvekPresets.ini fehlt"));
    EXPECT_TRUE(
        lines[2].endsWith(" Error report: 53 Text catalogue can not be opened (VisiWin.Texts)"))
        << lines[2].toStdString();

    QStringList paths;
    for (const QLineEdit* field : desk.findChildren<QLineEdit*>()) {
        if (field->isReadOnly()) paths << field->text();
    }
    EXPECT_TRUE(paths.contains(QString::fromStdString(environment_->stateDirectory())));
    EXPECT_TRUE(paths.contains(QString::fromStdString(environment_->fullPath("C:\\"))));
}

TEST_F(DeskDockTest, TheOverlayMarksEachInputsTouchCellAndNoneOfALockedInput) {
    const auto window = open(1024, app::WindowForm::Windowed);
    app::DeskDock& desk = *deskOf(*window);
    app::TouchCellOverlay& overlay = desk.overlay();
    EXPECT_FALSE(overlay.isVisible());

    desk.overlaySwitch().setChecked(true);
    ASSERT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.drawnPage(), pageOf(*window)->geometry());
    const app::TouchCells& cells = overlay.cells();
    const auto day = std::find_if(cells.targets.begin(), cells.targets.end(),
                                  [](const auto& t) { return t.scriptName == "Sollwert(5)"; });
    ASSERT_NE(day, cells.targets.end());
    // Its cell holds its own rectangle and reaches beyond it, and is drawn.
    const QRect r = day->rect;
    EXPECT_EQ(cells.at(r.center()), &*day);
    EXPECT_TRUE(day->cell.contains(r.adjusted(-3, -3, 3, 3)));
    EXPECT_GT(qAlpha(overlay.picture().pixel(r.center())), 0);
    // Far from every input a press reaches nothing, and nothing is drawn.
    const QPoint nothingNear(r.left() - 2 * runtime::kSmallestCell - 100, r.center().y());
    EXPECT_EQ(cells.at(nothingNear), nullptr);
    EXPECT_EQ(qAlpha(overlay.picture().pixel(nothingNear)), 0);
    // Every cell of the demo page is as large as its neighbours leave it.
    EXPECT_EQ(desk.smallTargetsText(), "No target under 44 px");
    saveScreenshot(*window, "desk-overlay-1024.png");

    // It follows the page when the page is created again, and draws the cells scaled with
    // a page that the window shows scaled down.
    press(desk, "Create again");
    EXPECT_EQ(overlay.drawnPage(), pageOf(*window)->geometry());
    EXPECT_FALSE(overlay.cells().targets.empty());
    window->resize(900, 600);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();  // the overlay follows the stage after its events
    const auto* stage = dynamic_cast<app::PageStage*>(window->centralWidget());
    ASSERT_LT(stage->scale(), 1);
    EXPECT_EQ(overlay.geometry(), stage->rect());
    EXPECT_EQ(overlay.drawnPage().size(), (QSizeF(1024, 768) * stage->scale()).toSize());

    // At level 0 the switches are locked: a press on one explains, so none owns a cell, and
    // a press beside one reaches nothing.
    desk.settings().choose(kAccessLevel, std::int16_t{0});
    press(desk, "Create again");
    const QRect locked = pageOf(*window)->findChild<QWidget*>("Schalter(12)")->geometry();
    EXPECT_EQ(overlay.cells().at(locked.center()), nullptr);
    EXPECT_EQ(overlay.cells().at(locked.topRight() + QPoint(5, 0)), nullptr);
    EXPECT_EQ(qAlpha(overlay.picture().pixel(locked.center())), 0);
}

// A target whose cell falls short is framed in red just outside its rectangle.
TEST(TouchCellPicture, FramesATargetWhoseCellFallsShort) {
    app::TouchCells cells;
    cells.size = QSize(100, 100);
    cells.cells.assign(100 * 100, -1);
    cells.targets.push_back({nullptr, "Small", QRect(40, 40, 10, 10), QRect(35, 35, 20, 20), true});
    const QImage picture = app::drawTouchCells(cells);
    EXPECT_EQ(picture.pixelColor(39, 45).rgb(), app::kSmallTargetColour.rgb());
    EXPECT_EQ(qAlpha(picture.pixel(20, 20)), 0);
}

}  // namespace
}  // namespace velkaro::testing
