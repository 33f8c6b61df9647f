// SPDX-License-Identifier: MIT
#include "app/panel_window.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>

#include "app/error_report_view.h"
#include "app/fleet_view.h"
#include "app/journal_view.h"
#include "app/machine_view.h"
#include "base/failure.h"

namespace velkaro::app {

namespace {

// The window's central widget: it keeps the page at the page's own size in its centre,
// so that a screen larger than the page never resizes the page.
class PageStage : public QWidget {
  public:
    PageStage(QWidget& page, QWidget* parent) : QWidget(parent), page_(page) {
        page_.setParent(this);
        setAutoFillBackground(true);
        QPalette dark = palette();
        dark.setColor(QPalette::Window, Qt::black);
        setPalette(dark);
    }

  private:
    void resizeEvent(QResizeEvent* event) override {
        const QSize room = event->size() - page_.size();
        page_.move(std::max(0, room.width() / 2), std::max(0, room.height() / 2));
    }

    QWidget& page_;
};

constexpr const char* kAccessLevel = "Ch-1.intern<.passwort>";

WindowForm formFor(const QSize& page, const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen && screen->size() == page ? WindowForm::FullScreen : WindowForm::Windowed;
}

}  // namespace

PanelWindow::PanelWindow(runtime::Environment& environment, std::optional<WindowForm> form)
    : environment_(environment), host_(environment) {
    setWindowTitle(tr("Velkaro presets"));
    engineer_ = new QMenu(tr("&Engineer"), this);
    engineer_->addAction(tr("&Error reports…"), this, [this] { showErrorReports(); });
    QAction* line = engineer_->addAction(tr("&Line of panels…"), this, [this] { showLine(); });
    engineer_->addAction(tr("&Journal of changes…"), this, [this] {
        JournalView view(environment_.journal(), this);
        view.exec();
    });
    if (runtime::machine::Machine* machine = environment_.machine()) {
        engineer_->addAction(tr("&Machine…"), this, [this, machine] {
            MachineView view(*machine, this);
            view.exec();
        });
    }
    QAction* quit = engineer_->addAction(tr("&Quit"), this, [this] { close(); });
    // A kiosk is the panel itself: only an engineer may end it.
    if (form == WindowForm::FullScreen) {
        connect(engineer_, &QMenu::aboutToShow, this,
                [this, quit] { quit->setVisible(accessLevel() == 5); });
    }
    // Any window of the run may have the focus (a message box has just closed): F12 works.
    auto* f12 = new QShortcut(Qt::Key_F12, this);
    f12->setContext(Qt::ApplicationShortcut);
    connect(f12, &QShortcut::activated, this, [this] { openEngineerMenu(); });

    host_.create();
    QWidget& page = host_.site().widget();
    const QSize pageSize = page.size();
    setCentralWidget(new PageStage(page, this));
    host_.show();
    fleet_ = FleetLink::startFor(environment_, host_);
    line->setEnabled(fleet_ != nullptr);
    if (form.value_or(formFor(pageSize, *this)) == WindowForm::FullScreen) {
        // The whole screen's geometry too, for a screen without a window manager.
        if (screen()) setGeometry(screen()->geometry());
        showFullScreen();
    } else {
        menuBar()->addMenu(engineer_);
        setFixedSize(pageSize.width(), pageSize.height() + menuBar()->sizeHint().height());
        show();
    }
}

PanelWindow::~PanelWindow() {
    terminatePage();
}

void PanelWindow::terminatePage() {
    fleet_.reset();
    if (!host_.alive()) return;
    // The stage owns the page widget as its child; hand it back first.
    host_.site().widget().setParent(nullptr);
    host_.terminate();
}

int PanelWindow::accessLevel() {
    try {
        return environment_.variables().read(kAccessLevel).toInteger();
    } catch (const Failure&) {
        return 0;
    }
}

void PanelWindow::openEngineerMenu() {
    if (!host_.alive()) return;
    engineer_->popup(host_.site().widget().mapToGlobal(QPoint(0, 0)));
    if (!engineer_->actions().isEmpty()) engineer_->setActiveAction(engineer_->actions().first());
}

void PanelWindow::showErrorReports() {
    ErrorReportView view(environment_.allErrors(), environment_.errorLogPath(), this);
    view.exec();
}

void PanelWindow::showLine() {
    FleetView view(fleet_->client(), this);
    view.exec();
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    terminatePage();
    event->accept();
}

}  // namespace velkaro::app
