// SPDX-License-Identifier: MIT
#pragma once
// The engineer's view of the machine that the project binds variables to: the device, the
// connection's state (connected since when, or not reachable since when and why) and the
// last failed request, kept current while it is open.

#include <QDialog>

#include "runtime/services/machine/machine.h"

class QLabel;

namespace velkaro::app {

class MachineView : public QDialog {
  public:
    // `machine` is not owned and must outlive the view.
    explicit MachineView(const runtime::machine::Machine& machine, QWidget* parent = nullptr);

    // The lines shown: "Device: ...", "State: ...", "Last error: ...".
    QString shownText() const;

  private:
    void refresh();

    const runtime::machine::Machine& machine_;
    QLabel* device_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* lastError_ = nullptr;
};

// The state as the view words it: "connected since 10:03:12", "not reachable since
// 10:03:12: Connection refused", "connecting since 10:03:12".
QString describeLink(const runtime::machine::MachineState& state);

}  // namespace velkaro::app
