// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/text_label.h"

#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

// Keeps one caption and paints it centred over its back colour. Both property names lead to
// setCaption, which returns early for an equal text, so setting the same caption repeatedly causes
// no repaint. A click is passed on to onClick.
TextLabelControl::TextLabelControl(const ControlSetup& setup, const std::string& caption)
    : ControlImpl(setup, "Label"), caption_(caption) {
    addFontProperties();
    for (const char* name : {"Caption", "Text"})
        properties_.add(
            name, Kind::Text, [this] { return Variant(caption_); },
            [this](const Variant& v) { setCaption(v.toString()); });
}

void TextLabelControl::setCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    repaint();
}

void TextLabelControl::paint(QPainter& painter) {
    // Fills the whole widget first, since the text is drawn over it.
    painter.fillRect(view()->rect(), qtColour(backColor_));
    painter.setFont(qtFont(font_));
    drawLegibleText(painter, view()->rect(), Qt::AlignCenter, QString::fromStdString(caption_),
                    qtColour(foreColor_), qtColour(backColor_));
}

void TextLabelControl::clicked(QPoint) {
    raise(onClick);
}

}  // namespace velkaro::runtime
