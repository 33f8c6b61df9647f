// SPDX-License-Identifier: MIT
#pragma once
// The HMI runtime's key (VWSKey): a key with a picture, a caption, a back colour and a font.

#include "runtime/widgets/controls/picture_key.h"

namespace velkaro::runtime {

class KeyControl : public PictureKey<host::Key> {
  public:
    explicit KeyControl(const ControlSetup& setup) : PictureKey(setup, "VWSKey") {}

    Colour backColor() const override { return backColor_; }
    void setBackColor(Colour colour) override { setColour(backColor_, colour); }
    host::Font font() const override { return font_; }
    void setFont(const host::Font& font) override { changeFont(font); }
};

}  // namespace velkaro::runtime
