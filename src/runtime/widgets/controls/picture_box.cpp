// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/picture_box.h"

#include "runtime/widgets/controls/painting.h"

namespace velkaro::runtime {

PictureBoxControl::PictureBoxControl(const ControlSetup& setup, std::string typeName)
    : ControlImpl(setup, std::move(typeName)),
      surface_(*view(), twipsPerPixelX(), twipsPerPixelY(),
               recordingOf(context().operatorInterface, scriptName())),
      pending_(
          context().operatorInterface, [this] { return picturePath(surface_.shownPicture()); },
          [this] { repaint(); }) {
    surface_.onPictureChanged = [this] { takePictureSize(); };
    surface_.onShownPictureChanged = [this] { pending_.changed(); };
    // It paints every pixel of its own, so that a repaint of it never repaints what lies
    // beneath (a waving flag repaints its display alone, not the page).
    view()->setAttribute(Qt::WA_OpaquePaintEvent);
    properties_.add("Picture", Kind::Picture,
                    [this] { return Variant(picturePath(surface_.picture())); });
    properties_.add(
        "AutoSize", Kind::Number, [this] { return Variant(autoSize_); },
        [this](const Variant& v) {
            autoSize_ = v.toBoolean();
            takePictureSize();
        });
}

void PictureBoxControl::takePictureSize() {
    const host::PicturePtr picture = surface_.picture();
    if (!autoSize_ || picture == nullptr) return;
    setWidth(picture->width());
    setHeight(picture->height());
}

void PictureBoxControl::paint(QPainter& painter) {
    painter.fillRect(view()->rect(), qtColour(backColor_));
    surface_.paint(painter);
    if (pending_.on()) drawPendingMark(painter, view()->rect());
}

void PictureBoxControl::clicked(QPoint) {
    raise(onClick);
}

}  // namespace velkaro::runtime
