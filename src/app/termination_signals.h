// SPDX-License-Identifier: MIT
#pragma once
// SIGTERM (what `systemctl stop` sends) and SIGINT (Ctrl+C) end a window run in order:
// the signal handler only writes to a pipe, and the main thread then leaves its event
// loops with status 0, so that the page is terminated as the host does on closing. A
// signal that comes before the main loop runs (while a modal loop of the start is open)
// ends the loops then running and is remembered, so that the run ends once creation returns.

#include <QObject>

class QSocketNotifier;

namespace velkaro::app {

class TerminationSignals : public QObject {
  public:
    // Installs the handlers for the life of the object (one at a time). Throws
    // std::runtime_error when the pipe cannot be made.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Whether a signal came: the run is to end.
    bool received() const { return received_; }

  private:
    QSocketNotifier* notifier_ = nullptr;
    bool received_ = false;
};

}  // namespace velkaro::app
