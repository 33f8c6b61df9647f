// SPDX-License-Identifier: MIT
#pragma once
// The runtime's text label: a caption (no text keys) in its font and fore colour, centred,
// on its back colour; and a click. "Caption" and "Text" are the caption.

#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class TextLabelControl : public ControlImpl<host::TextLabel> {
  public:
    TouchRole touchRole() const override {
        return onClick ? TouchRole::Target : TouchRole::Passive;
    }
    TextLabelControl(const ControlSetup& setup, const std::string& caption);

    std::string caption() const override { return caption_; }
    void setCaption(const std::string& caption) override;
    host::Font font() const override { return font_; }
    void setFont(const host::Font& font) override { changeFont(font); }
    Colour foreColor() const override { return foreColor_; }
    void setForeColor(Colour colour) override { setColour(foreColor_, colour); }

  private:
    void paint(QPainter& painter) override;
    void clicked(QPoint at) override;

    std::string caption_;
};

}  // namespace velkaro::runtime
