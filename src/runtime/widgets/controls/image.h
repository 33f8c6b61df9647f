// SPDX-License-Identifier: MIT
#pragma once
// The runtime's image: a picture without a background, and a click. Unless it stretches
// its picture (the design property "Stretch", reached by name) it takes the picture's own
// size whenever a picture is set.

#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class ImageControl : public ControlImpl<host::Image> {
  public:
    TouchRole touchRole() const override {
        return onClick ? TouchRole::Target : TouchRole::Passive;
    }
    explicit ImageControl(const ControlSetup& setup);

    void setPicture(host::PicturePtr picture) override;
    host::PicturePtr picture() const override { return picture_; }

  private:
    void paint(QPainter& painter) override;
    void clicked(QPoint at) override;
    void takePictureSize();

    host::PicturePtr picture_;
    bool stretch_ = false;
};

}  // namespace velkaro::runtime
