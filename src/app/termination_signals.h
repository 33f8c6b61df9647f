// SPDX-License-Identifier: MIT
#pragma once
// SIGTERM (what `systemctl stop` sends) and SIGINT (Ctrl+C) end a window run in order:
// the signal handler only writes to a pipe, and the main thread then leaves its event
// loops with status 0, so that the page is terminated as the host does on closing.

#include <QObject>

class QSocketNotifier;

namespace velkaro::app {

class TerminationSignals : public QObject {
  public:
    // Installs the handlers for the life of the object (one at a time). Throws
    // std::runtime_error when the pipe cannot be made.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace velkaro::app
