// SPDX-License-Identifier: MIT
#pragma once
// The engineer's view of the line: the link to the broker, the edits not yet published,
// and every panel of the machine type with its state and the version of its definitions,
// brought up to date every second while it is open. Only while it is open does the panel
// follow the line's presence.

#include <QDialog>

#include "runtime/fleet/fleet_client.h"

class QLabel;
class QTableWidget;

namespace velkaro::app {

class FleetView : public QDialog {
  public:
    // `client` must outlive the view.
    explicit FleetView(runtime::fleet::FleetClient& client, QWidget* parent = nullptr);
    ~FleetView() override;

    // Shows what the client knows now.
    void refresh();

  private:
    runtime::fleet::FleetClient& client_;
    QLabel* link_ = nullptr;
    QTableWidget* table_ = nullptr;
};

}  // namespace velkaro::app
