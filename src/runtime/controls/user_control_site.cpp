#include "runtime/controls/user_control_site.h"

#include "base/indexed_name.h"
#include "base/text.h"
#include "runtime/controls/painting.h"

namespace velkaro::runtime {

SiteControl::SiteControl(const ControlSetup& setup, std::string typeName)
    : ControlImpl(setup, std::move(typeName)),
      surface_(*view(), twipsPerPixelX(), twipsPerPixelY(), recordingOf(environment(), scriptName())),
      placedWidth_(setup.placement.width),
      placedHeight_(setup.placement.height) {
    properties_.add("Picture", Kind::Picture,
                    [this] { return Variant(picturePath(surface_.picture())); });
    // It paints every pixel of its own, so that a repaint of it never repaints what lies
    // beneath (a waving flag repaints its display alone, not the page).
    view()->setAttribute(Qt::WA_OpaquePaintEvent);
}

SiteControl::~SiteControl() {
    // Children go in the reverse order of their making, so that none outlives the
    // container it lies in.
    while (!children_.empty()) children_.pop_back();
}

void SiteControl::takePlacedExtent() {
    resizeWidth(placedWidth_);
    resizeHeight(placedHeight_);
}

host::Control* SiteControl::child(std::string_view segment) const {
    const IndexedName wanted = splitIndexedName(segment);
    if (wanted.hasIndex && !wanted.indexValid) return nullptr;
    for (const Child& c : children_)
        if (c.index == wanted.index && equalsIgnoringCase(c.name, wanted.base)) return c.control;
    return nullptr;
}

std::vector<host::Control*> SiteControl::children() const {
    std::vector<host::Control*> result;
    for (const Child& c : children_) result.push_back(c.control);
    return result;
}

void SiteControl::setVisible(bool visible) {
    const bool turnsVisible = visible && !shown();
    show(visible);
    if (turnsVisible) raise(onShow);
}

void SiteControl::paint(QPainter& painter) {
    painter.fillRect(view()->rect(), qtColour(backColor_));
    surface_.paint(painter);
}

void SiteControl::clicked(QPoint) {
    raise(onClick);
}

void SiteControl::sizeChanged() {
    raise(onResize);
}

}  // namespace velkaro::runtime
