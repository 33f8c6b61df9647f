#include "app/panel_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/variant.h"

namespace velkaro::app {

namespace {

// A table of every error report of this run, newest last.
class ErrorReportView : public QDialog {
  public:
    ErrorReportView(const std::vector<runtime::ErrorRecord>& reports, const std::string& logPath,
                    QWidget* parent)
        : QDialog(parent) {
        setWindowTitle(tr("Error reports"));
        auto* table = new QTableWidget(static_cast<int>(reports.size()), 5, this);
        table->setHorizontalHeaderLabels(
            {tr("Number"), tr("Description"), tr("Source"), tr("Report"), tr("First")});
        for (int row = 0; row < static_cast<int>(reports.size()); ++row) {
            const runtime::ErrorRecord& e = reports[row];
            const QString cells[] = {
                QString::fromStdString(formatNumber(e.number)),
                QString::fromStdString(e.description), QString::fromStdString(e.source),
                QString::fromStdString(e.report), e.first ? tr("yes") : tr("no")};
            for (int column = 0; column < 5; ++column)
                table->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
        table->horizontalHeader()->setStretchLastSection(true);
        table->resizeColumnsToContents();
        auto* close = new QPushButton(tr("Close"), this);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(table);
        setToolTip(tr("Log file: %1").arg(QString::fromStdString(logPath)));
        layout->addWidget(close);
        resize(900, 400);
    }
};

}  // namespace

PanelWindow::PanelWindow(runtime::Environment& environment)
    : environment_(environment), host_(environment) {
    setWindowTitle(tr("Velkaro presets"));
    QMenu* engineer = menuBar()->addMenu(tr("&Engineer"));
    engineer->addAction(tr("&Error reports…"), this, [this] { showErrorReports(); });
    engineer->addAction(tr("&Quit"), this, [this] { close(); });

    host_.create();
    QWidget& page = host_.site().widget();
    page.setParent(this);
    setCentralWidget(&page);
    host_.show();
    setFixedSize(page.size().width(), page.size().height() + menuBar()->sizeHint().height());
}

PanelWindow::~PanelWindow() {
    terminatePage();
}

void PanelWindow::terminatePage() {
    if (!host_.alive()) return;
    // The window owns the page widget as its central widget; hand it back first.
    takeCentralWidget();
    host_.terminate();
}

void PanelWindow::showErrorReports() {
    ErrorReportView view(environment_.allErrors(), environment_.errorLogPath(), this);
    view.exec();
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    terminatePage();
    event->accept();
}

}  // namespace velkaro::app
