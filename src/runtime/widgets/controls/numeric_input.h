// SPDX-License-Identifier: MIT
#pragma once
// The HMI runtime's numeric input (VWSVarIn): its value as decimal text, right-aligned in
// its fore colour on white. The value is bound both ways to a process variable: read at
// creation when the variable exists, following every later write of it (by anyone, with
// no event), and written by setValue. A press raises onMouseDown with the control-array
// index. Properties: "Value", "Min" and "Max" (the entry limits as text), "Text" (the
// value as shown, whole numbers with at least the minimum digits), the font's.

#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class NumericInputControl : public ControlImpl<host::NumericInput> {
  public:
    TouchRole touchRole() const override {
        return onMouseDown ? TouchRole::Target : TouchRole::Passive;
    }
    NumericInputControl(const ControlSetup& setup, const std::string& binding);
    ~NumericInputControl() override;

    Variant value() const override { return value_; }
    // Bound: writes the variable (a failure to write passes and leaves the value); the
    // value follows from the write. Unbound: sets the value.
    void setValue(const Variant& value) override;
    std::string lowerLimit() const override { return lowerLimit_; }
    void setLowerLimit(const std::string& limit) override { lowerLimit_ = limit; }
    std::string upperLimit() const override { return upperLimit_; }
    void setUpperLimit(const std::string& limit) override { upperLimit_ = limit; }
    Colour foreColor() const override { return foreColor_; }
    void setForeColor(Colour colour) override { setColour(foreColor_, colour); }
    std::string binding() const override { return binding_; }
    void setMinimumDigits(int digits) override;

    // The value as the operator reads it ("" for Empty and Null).
    std::string shownText() const;

  private:
    void paint(QPainter& painter) override;
    void pressed(QPoint at) override;
    void follow(const Variant& value);

    std::string binding_;
    Variant value_;
    std::string lowerLimit_;
    std::string upperLimit_;
    std::int16_t index_;
    int minimumDigits_ = 0;
    int subscription_ = 0;
};

}  // namespace velkaro::runtime
