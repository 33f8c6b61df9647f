// SPDX-License-Identifier: MIT
#pragma once
// The desk preview: a dock beside the page in a window of its own (never in a kiosk, never
// in a script run). It shows and edits what the page reads (desk_settings_panel.h), lists
// the error reports, message boxes and notices of the run (desk_shown_panel.h), names
// where the run keeps its files (desk_files_panel.h), shows the machine connection's state
// (machine_view.h) and switches the overlay of the touch cells (desk_overlay.h).

#include <QDockWidget>
#include <functional>

#include "app/hosting/panel_host.h"
#include "runtime/assembly/environment.h"

class QCheckBox;
class QLabel;

namespace velkaro::app {

class DeskSettingsPanel;
class PageStage;
class DeskShownPanel;
class TouchCellOverlay;

class DeskDock : public QDockWidget {
  public:
    static constexpr int kWidth = 400;

    // The overlay lies on `stage`, which shows the page. `createAgain` is the window's: it
    // terminates the page and creates it anew on the stage.
    DeskDock(runtime::Environment& environment, PanelHost& host, PageStage& stage,
             std::function<void()> createAgain, QWidget* parent);

    DeskSettingsPanel& settings() { return *settings_; }
    DeskShownPanel& shown() { return *shown_; }
    TouchCellOverlay& overlay() { return *overlay_; }
    // The check box that switches the overlay.
    QCheckBox& overlaySwitch() { return *overlaySwitch_; }
    // While the overlay is on, the targets under 48 px beside it: "Under 48 px: Sollwert(5)
    // 32×26, ...".
    QString smallTargetsText() const;

  private:
    void listSmallTargets();

    DeskSettingsPanel* settings_ = nullptr;
    DeskShownPanel* shown_ = nullptr;
    TouchCellOverlay* overlay_ = nullptr;
    QCheckBox* overlaySwitch_ = nullptr;
    QLabel* smallTargets_ = nullptr;
};

}  // namespace velkaro::app
