// SPDX-License-Identifier: MIT
#pragma once
// The desk preview's panel of where the run keeps its files: the state directory (error
// log, simulated clock, retained variables, journal) and the directory that stands for
// "C:\" (the presets file). Read only; the paths can be selected and copied.

#include <QGroupBox>

#include "runtime/assembly/environment.h"

namespace velkaro::app {

class DeskFilesPanel : public QGroupBox {
  public:
    explicit DeskFilesPanel(runtime::Environment& environment, QWidget* parent = nullptr);
};

}  // namespace velkaro::app
