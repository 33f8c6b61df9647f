// SPDX-License-Identifier: MIT
// The page's sign that what it shows of the machine is not current (the machine
// unreachable, being connected, or a value without a fresh answer): a framed note at the
// left end of the page's header, in the panel's neutral colours and never in an alarm's,
// covering no operable control and letting a press pass to what lies beneath.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

namespace velkaro::runtime {

class MachineMarker {
  public:
    // What the marker says; "" while everything shown is current.
    using Reading = std::function<std::string()>;
    static constexpr int kLookMs = 250;

    // Shows what `reading` says over `page`, looked at again every kLookMs; neither is
    // owned, and both must outlive the marker.
    MachineMarker(QWidget& page, Reading reading);
    ~MachineMarker();
    MachineMarker(const MachineMarker&) = delete;
    MachineMarker& operator=(const MachineMarker&) = delete;

    // Looks again now.
    void refresh();
    // What it shows; "" while it is hidden.
    std::string shown() const;

  private:
    void place();

    QWidget& page_;
    Reading reading_;
    QPointer<QLabel> label_;  // a child of the page
    QTimer timer_;
};

}  // namespace velkaro::runtime
