// SPDX-License-Identifier: MIT
#pragma once
// The picture box (the runtime's basic one, "PictureBox", and the HMI runtime's VWSPicBox):
// a back colour, a drawing surface with a background picture, and a click. With its design
// property "AutoSize" (reached by name) true it takes the size of every picture set. While
// changes are pending it is marked when it shows another picture than the stored one (a
// flag waving the language picked).

#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/controls/pending_mark.h"
#include "runtime/widgets/controls/recording_surface.h"

namespace velkaro::runtime {

class PictureBoxControl : public ControlImpl<host::PictureBox> {
  public:
    TouchRole touchRole() const override {
        return onClick ? TouchRole::Target : TouchRole::Passive;
    }
    // `typeName` is "PictureBox" or "VWSPicBox".
    PictureBoxControl(const ControlSetup& setup, std::string typeName);

    Colour backColor() const override { return backColor_; }
    void setBackColor(Colour colour) override { setColour(backColor_, colour); }
    host::Surface& surface() override { return surface_; }
    RecordingSurface& recordingSurface() { return surface_; }

  private:
    void paint(QPainter& painter) override;
    void clicked(QPoint at) override;
    void takePictureSize();

    RecordingSurface surface_;
    bool autoSize_ = false;
    PendingMark<std::string> pending_;  // while it shows another picture than stored
};

}  // namespace velkaro::runtime
