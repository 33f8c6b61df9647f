// SPDX-License-Identifier: MIT
#pragma once
// The maker's field (MorvekFeld): a separator bar in its back colour with all four edges
// raised (its design settings links, rechts, oben and unten are all on the page's fields).

#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class FieldControl : public ControlImpl<host::Field> {
  public:
    TouchRole touchRole() const override { return TouchRole::Passive; }
    explicit FieldControl(const ControlSetup& setup) : ControlImpl(setup, "MorvekFeld") {}

  private:
    void paint(QPainter& painter) override;
};

}  // namespace velkaro::runtime
