// SPDX-License-Identifier: MIT
#pragma once
// The engineer's view of the machine that the project binds variables to: the device, the
// connection's state (connected since when, or not reachable since when and why) and the
// last failed request, kept current while it is shown; as a dialog of the engineer's menu
// and in the desk preview.

#include <QDialog>

#include "runtime/machine/machine.h"

class QLabel;

namespace velkaro::app {

// The three lines, looked at again every half second.
class MachineStatus : public QWidget {
  public:
    // `machine` is not owned and must outlive the widget.
    explicit MachineStatus(const runtime::machine::Machine& machine, QWidget* parent = nullptr);

    // The lines shown: "Device: ...", "State: ...", "Last error: ...".
    QString shownText() const;

  private:
    void refresh();

    const runtime::machine::Machine& machine_;
    QLabel* device_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* lastError_ = nullptr;
};

class MachineView : public QDialog {
  public:
    // `machine` is not owned and must outlive the view.
    explicit MachineView(const runtime::machine::Machine& machine, QWidget* parent = nullptr);

    QString shownText() const { return status_->shownText(); }

  private:
    MachineStatus* status_ = nullptr;
};

// The state as the view words it: "connected since 10:03:12", "not reachable since
// 10:03:12: Connection refused", "connecting since 10:03:12".
QString describeLink(const runtime::machine::MachineState& state);

}  // namespace velkaro::app
