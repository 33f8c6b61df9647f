// SPDX-License-Identifier: MIT
#pragma once
// What the runtime's command button and the HMI runtime's key (VWSKey) share: a raised key
// in its back colour with a picture above a caption in its font, and a click. The caption
// is the property "Caption" and, as the operator reads it, "Text"; "Picture" is the full
// path of the picture's file.

#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

template <class Interface>
class PictureKey : public ControlImpl<Interface> {
  public:
    TouchRole touchRole() const override {
        return this->onClick ? TouchRole::Target : TouchRole::Keeps;
    }
    PictureKey(const ControlSetup& setup, std::string typeName)
        : ControlImpl<Interface>(setup, std::move(typeName)) {
        this->addFontProperties();
        for (const char* name : {"Caption", "Text"})
            this->properties_.add(
                name, Kind::Text, [this] { return Variant(caption_); },
                [this](const Variant& v) { setCaption(v.toString()); });
        this->properties_.add("Picture", Kind::Picture,
                              [this] { return Variant(picturePath(picture_)); });
    }

    void setPicture(host::PicturePtr picture) override {
        if (picture == picture_) return;
        picture_ = std::move(picture);
        this->repaint();
    }
    host::PicturePtr picture() const override { return picture_; }
    std::string caption() const override { return caption_; }
    void setCaption(const std::string& caption) override {
        if (caption == caption_) return;
        caption_ = caption;
        this->repaint();
    }

  protected:
    void paint(QPainter& painter) override {
        const QRect area = this->view()->rect();
        painter.fillRect(area, qtColour(this->backColor_));
        drawEdge(painter, area, Edge::Raised);
        painter.setFont(qtFont(this->font_));
        // A disabled key takes no press: its caption is greyed as WCAG allows for it.
        const bool enabled = this->view()->isEnabled();
        const QColor text =
            enabled ? qtColour(this->foreColor_) : palette::colour(palette::Role::Locked);
        drawKeyFace(painter, area.adjusted(3, 3, -3, -3), pictureImage(picture_),
                    QString::fromStdString(caption_), text,
                    enabled ? std::optional(qtColour(this->backColor_)) : std::nullopt);
    }
    void clicked(QPoint) override { raise(this->onClick); }

  private:
    host::PicturePtr picture_;
    std::string caption_;
};

}  // namespace velkaro::runtime
