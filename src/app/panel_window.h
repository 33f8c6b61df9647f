#pragma once
// The window that hosts the presets page on a screen, with a view of the error reports
// that the engineer can open from its menu.

#include <QMainWindow>

#include "app/panel_host.h"
#include "runtime/environment.h"

namespace velkaro::app {

class PanelWindow : public QMainWindow {
  public:
    // Creates and shows the page in the window.
    explicit PanelWindow(runtime::Environment& environment);
    ~PanelWindow() override;

  private:
    void showErrorReports();
    // The host's termination of the page, once.
    void terminatePage();
    void closeEvent(QCloseEvent* event) override;

    runtime::Environment& environment_;
    PanelHost host_;
};

}  // namespace velkaro::app
