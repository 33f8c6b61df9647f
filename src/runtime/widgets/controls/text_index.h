// SPDX-License-Identifier: MIT
#pragma once
// The HMI runtime's text-index label (VWSIndex): a text shown as is, or an "@" key resolved
// in the current language and resolved anew on every language switch; fore and back colour;
// a click.
//
// Alignment: 0 left, 1 right, 2 centre, read in the direction of the text's first strong
// character (an Arabic text reads right to left); 3 to 5 are the mirrored values for
// right-to-left reading: the text always reads right to left, 3 aligned right, 4 aligned
// left, 5 centred. Left and right are the label's own edges in every case.
//
// FontClass "LSU" followed by a size in points ("LSU9") is the page's Unicode sans font,
// "Lucida Sans Unicode", at that size, read back by FontSize; a class of any other form is
// kept as set and leaves the font as it was.

#include <QTextOption>

#include "runtime/widgets/controls/control_core.h"

namespace velkaro::runtime {

class TextIndexControl : public ControlImpl<host::TextIndex> {
  public:
    TouchRole touchRole() const override {
        return onClick ? TouchRole::Target : TouchRole::Passive;
    }
    TextIndexControl(const ControlSetup& setup, const std::string& text);
    ~TextIndexControl() override;

    std::string text() const override { return text_; }
    std::string shownText() const override { return shown_; }
    void setText(const std::string& text) override;
    Colour backColor() const override { return backColor_; }
    void setBackColor(Colour colour) override { setColour(backColor_, colour); }
    Colour foreColor() const override { return foreColor_; }
    void setForeColor(Colour colour) override { setColour(foreColor_, colour); }
    int alignment() const override { return alignment_; }
    // Throws Failure 380 for a value outside 0 to 5.
    void setAlignment(int alignment) override;
    std::string fontClass() const override { return fontClass_; }
    void setFontClass(const std::string& fontClass) override;
    host::Font font() const override { return font_; }

    // How the text is laid out: its direction and its alignment in the label.
    QTextOption textOption() const;

  private:
    void paint(QPainter& painter) override;
    void clicked(QPoint at) override;
    void resolve();

    std::string text_;
    std::string shown_;
    int alignment_ = 0;
    std::string fontClass_;
    int languageListener_ = 0;
};

}  // namespace velkaro::runtime
