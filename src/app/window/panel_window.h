// SPDX-License-Identifier: MIT
#pragma once
// The window that hosts the presets page on a screen. In a window of its own it has the
// engineer's menu in its menu bar and the desk preview beside the page (desk_dock.h), and a
// window smaller than the page shows the page scaled down to fit; on the whole screen (kiosk, or a
// screen of exactly the page's size) it shows the page alone, scaled to fill the screen. F12 opens
// the engineer's menu in either form; in a kiosk it offers Quit only at access level 5.

#include <QMainWindow>

#include "app/hosting/fleet_link.h"
#include "app/hosting/host_keys.h"
#include "app/hosting/panel_host.h"
#include "runtime/assembly/environment.h"

class QAction;
class QDialog;
class QMenu;

namespace velkaro::app {

class DeskDock;
class PageStage;

enum class WindowForm { Windowed, FullScreen };

class PanelWindow : public QMainWindow {
  public:
    // Creates the page in the window and shows both, in `form` or, without one, on the
    // whole screen when the screen has exactly the page's size.
    PanelWindow(runtime::Environment& environment, std::optional<WindowForm> form);
    ~PanelWindow() override;

  private:
    // The engineer's menu at the page's top left corner, inside the page also when it
    // stands in the middle of a larger screen, its first item chosen for the keyboard.
    void openEngineerMenu();
    void showErrorReports();
    void showLine();
    // Shows an engineer's view over the page as drawn, no larger than it and centred on it,
    // so that it stays on a panel's screen without a window manager to place it.
    void showOverPage(QDialog& view);
    // The host shows the page; the fleet link starts with it.
    void showPage();
    // The host terminates the page and creates it anew, as the desk preview asks.
    void createPageAgain();
    void addDesk(QAction* before);
    // The window takes the page's own size and the desk preview's, where the screen has
    // room for them.
    void fitWindow();
    // The host's termination of the page, once.
    void terminatePage();
    void closeEvent(QCloseEvent* event) override;

    runtime::Environment& environment_;
    PanelHost host_;
    std::unique_ptr<FleetLink> fleet_;  // with fleet settings only
    HostKeys keys_;
    QMenu* engineer_ = nullptr;
    QAction* line_ = nullptr;
    PageStage* stage_ = nullptr;
    DeskDock* desk_ = nullptr;  // in a window of its own only
};

}  // namespace velkaro::app
