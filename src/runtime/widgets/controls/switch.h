// SPDX-License-Identifier: MIT
#pragma once
// The maker's switch (MorvekSchalter): its on/off state Zustand drawn as a lit "I" (on) or
// an unlit "0" (off), greyed while Freigabe is false. A press raises onMouseDown, then,
// when Freigabe is true, onSchalterGedrueckt, both with the control-array index; when it is
// false, onLockedTouch. The switch never toggles itself: its owner decides and sets Zustand.

#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/controls/pending_mark.h"

namespace velkaro::runtime {

class SwitchControl : public ControlImpl<host::Switch> {
  public:
    TouchRole touchRole() const override { return TouchRole::Target; }
    bool locked() const override { return !freigabe_; }
    explicit SwitchControl(const ControlSetup& setup);

    bool zustand() const override { return zustand_; }
    void setZustand(bool on) override;
    bool freigabe() const override { return freigabe_; }
    void setFreigabe(bool operable) override;

  private:
    void paint(QPainter& painter) override;
    void pressed(QPoint at) override;

    bool zustand_ = false;
    bool freigabe_ = true;
    std::int16_t index_;
    PendingMark<bool> pending_;  // while Zustand differs from the stored state
};

}  // namespace velkaro::runtime
