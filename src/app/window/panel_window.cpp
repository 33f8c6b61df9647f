// SPDX-License-Identifier: MIT
#include "app/window/panel_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>

#include "app/desk/desk_dock.h"
#include "app/views/error_report_view.h"
#include "app/views/fleet_view.h"
#include "app/views/journal_view.h"
#include "app/views/machine_view.h"
#include "app/views/page_stage.h"
#include "app/window/held_message_boxes.h"

namespace velkaro::app {

namespace {

WindowForm formFor(const QSize& page, const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen && screen->size() == page ? WindowForm::FullScreen : WindowForm::Windowed;
}

}  // namespace

PanelWindow::PanelWindow(runtime::Environment& environment, std::optional<WindowForm> form)
    : environment_(environment),
      host_(environment),
      keys_(
          environment, host_, [this] { return fleet_ ? describeLink(fleet_->client()) : ""; },
          [this] { createPageAgain(); }) {
    setWindowTitle(tr("Velkaro presets"));
    engineer_ = new QMenu(tr("&Engineer"), this);
    engineer_->addAction(tr("&Error reports…"), this, [this] { showErrorReports(); });
    line_ = engineer_->addAction(tr("&Line of panels…"), this, [this] { showLine(); });
    engineer_->addAction(tr("&Journal of changes…"), this, [this] {
        JournalView view(environment_.journal(), this);
        showOverPage(view);
    });
    if (runtime::machine::Machine* machine = environment_.machine()) {
        engineer_->addAction(tr("&Machine…"), this, [this, machine] {
            MachineView view(*machine, this);
            showOverPage(view);
        });
    }
    QAction* quit = engineer_->addAction(tr("&Quit"), this, [this] { close(); });
    // A kiosk is the panel itself: only an engineer may end it.
    if (form == WindowForm::FullScreen) {
        connect(engineer_, &QMenu::aboutToShow, this,
                [this, quit] { quit->setVisible(environment_.access().level() == 5); });
    }
    // Any window of the run may have the focus (a message box has just closed): F12 works.
    auto* f12 = new QShortcut(Qt::Key_F12, this);
    f12->setContext(Qt::ApplicationShortcut);
    connect(f12, &QShortcut::activated, this, [this] { openEngineerMenu(); });

    // The boxes of the start stand over the page in its window.
    HeldMessageBoxes boxes;
    host_.create();
    QWidget& page = host_.site().widget();
    const bool fullScreen = form.value_or(formFor(page.size(), *this)) == WindowForm::FullScreen;
    // A window smaller than the page shows it scaled down; a screen is filled with it.
    stage_ = new PageStage(page, fullScreen ? PageFit::ScaleToRoom : PageFit::ScaleDown, this);
    setCentralWidget(stage_);
    showPage();
    if (fullScreen) {
        // The whole screen's geometry too, for a screen without a window manager.
        if (screen()) setGeometry(screen()->geometry());
        showFullScreen();
    } else {
        addDesk(quit);
        menuBar()->addMenu(engineer_);
        fitWindow();
        show();
    }
    boxes.showOver(*this);
}

void PanelWindow::showPage() {
    host_.show();
    fleet_ = FleetLink::startFor(environment_, host_);
    line_->setEnabled(fleet_ != nullptr);
}

void PanelWindow::createPageAgain() {
    terminatePage();
    HeldMessageBoxes boxes;
    host_.create();
    stage_->hold(host_.site().widget());
    showPage();
    fitWindow();
    boxes.showOver(*this);
}

// Ctrl+D or the engineer's menu hides the desk preview and shows it again.
void PanelWindow::addDesk(QAction* before) {
    desk_ = new DeskDock(
        environment_, host_, *stage_, [this] { createPageAgain(); }, this);
    addDockWidget(Qt::RightDockWidgetArea, desk_);
    QAction* shown = desk_->toggleViewAction();
    shown->setText(tr("&Desk preview"));
    shown->setShortcut(Qt::CTRL | Qt::Key_D);
    engineer_->insertAction(before, shown);
    addAction(shown);
    // A screen without room for the page beside it keeps the page at its size: the desk
    // preview waits for Ctrl+D.
    layout()->activate();
    if (screen() && sizeHint().width() > screen()->availableSize().width()) desk_->hide();
    connect(desk_, &QDockWidget::visibilityChanged, this, [this] { fitWindow(); });
}

// The stage's limits become the window's before the window is made.
void PanelWindow::fitWindow() {
    if (!host_.alive()) return;  // closing: the dock hides after the page went
    // The layout still holds what it knew before the dock went or came.
    layout()->invalidate();
    layout()->activate();
    resize(screen() ? sizeHint().boundedTo(screen()->availableSize()) : sizeHint());
}

PanelWindow::~PanelWindow() {
    // The dock hides as the window's children go, after this part of the window is gone.
    if (desk_ != nullptr) desk_->disconnect(this);
    terminatePage();
}

void PanelWindow::terminatePage() {
    fleet_.reset();
    if (!host_.alive()) return;
    // The stage holds the page widget; hand it back first.
    stage_->releasePage();
    host_.terminate();
}

void PanelWindow::openEngineerMenu() {
    if (!host_.alive()) return;
    engineer_->popup(stage_->drawnPageOnScreen().topLeft());
    if (!engineer_->actions().isEmpty()) engineer_->setActiveAction(engineer_->actions().first());
}

void PanelWindow::showErrorReports() {
    ErrorReportView view(environment_.allErrors(), environment_.errorLogPath(), this);
    showOverPage(view);
}

void PanelWindow::showLine() {
    FleetView view(fleet_->client(), this);
    showOverPage(view);
}

void PanelWindow::showOverPage(QDialog& view) {
    const QRect page = stage_->drawnPageOnScreen();
    // A margin for the frame a window manager may draw around it.
    view.resize(view.size().boundedTo(page.size() - QSize(16, 16)));
    view.move(page.center() - QPoint(view.width() / 2, view.height() / 2));
    view.exec();
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    terminatePage();
    event->accept();
}

}  // namespace velkaro::app
