// SPDX-License-Identifier: MIT
#pragma once
// The desk preview's list of what the run put before the operator: every error report,
// message box and notice of the run's shown log, newest last, followed as it grows.

#include <QGroupBox>

#include "runtime/core/shown_log.h"

class QListWidget;

namespace velkaro::app {

class DeskShownPanel : public QGroupBox {
  public:
    // `log` must outlive the panel.
    explicit DeskShownPanel(runtime::ShownLog& log, QWidget* parent = nullptr);
    ~DeskShownPanel() override;

    // The lines listed, oldest first: "12:00:01 Notice: ...".
    QStringList lines() const;

  private:
    void add(const runtime::ShownItem& item);

    runtime::ShownLog& log_;
    int listener_ = 0;
    QListWidget* list_ = nullptr;
};

}  // namespace velkaro::app
