// SPDX-License-Identifier: MIT
#pragma once
// The runtime's rectangle shape: a one-pixel border in its border colour, filled with its
// back colour when its design property "BackStyle" (reached by name) is 1 (opaque); 0, the
// default, leaves the inside transparent.

#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class ShapeControl : public ControlImpl<host::Shape> {
  public:
    TouchRole touchRole() const override { return TouchRole::Passive; }
    explicit ShapeControl(const ControlSetup& setup);

    Colour backColor() const override { return backColor_; }
    void setBackColor(Colour colour) override { setColour(backColor_, colour); }
    Colour borderColor() const override { return borderColor_; }
    void setBorderColor(Colour colour) override { setColour(borderColor_, colour); }

  private:
    void paint(QPainter& painter) override;

    Colour borderColor_ = rgb(0, 0, 0);
    bool opaque_ = false;
};

}  // namespace velkaro::runtime
