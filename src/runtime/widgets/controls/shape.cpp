// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/shape.h"

#include "runtime/widgets/controls/painting.h"

namespace velkaro::runtime {

// Draws a rectangle over the widget's whole area, filling it first when opaque and outlining it
// last, so that the border stays on top. The properties registered by name change the same fields
// that painting reads.
ShapeControl::ShapeControl(const ControlSetup& setup) : ControlImpl(setup, "Shape") {
    properties_.add(
        "BorderColor", Kind::Colour, [this] { return Variant(borderColor_); },
        [this](const Variant& v) { setBorderColor(v.toLong()); });
    properties_.add(
        "BackStyle", Kind::Number, [this] { return Variant(std::int16_t(opaque_ ? 1 : 0)); },
        [this](const Variant& v) {
            opaque_ = v.toInteger() != 0;
            repaint();
        });
}

void ShapeControl::paint(QPainter& painter) {
    const QRect area = view()->rect();
    if (opaque_) painter.fillRect(area, qtColour(backColor_));
    painter.setPen(QPen(qtColour(borderColor_), 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline ends one pixel past the rectangle's width and height, so a 100 by 50
    // area is drawn as 99 by 49.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

}  // namespace velkaro::runtime
