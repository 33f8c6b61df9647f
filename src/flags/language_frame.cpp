// SPDX-License-Identifier: MIT
#include "flags/language_frame.h"

#include "base/failure.h"
#include "common/guard.h"
#include "common/raised_frame.h"
#include "common/scaling.h"

namespace velkaro {

void LanguageFrame(host::Surface& surface, const Variant& x1v, const Variant& y1v,
                   const Variant& x2v, std::int16_t y2) {
    Guard g("Rahmen");
    float x1 = 0, y1 = 0, x2 = 0;
    // Each coordinate is converted in a step of its own and starts at 0, so one that fails to
    // convert leaves 0 for the frame.
    g([&] { x1 = static_cast<float>(x1v.toDouble()); });
    g([&] { y1 = static_cast<float>(y1v.toDouble()); });
    g([&] { x2 = static_cast<float>(x2v.toDouble()); });
    RaisedFrame(g, surface, x1, y1, x2, y2, 30);
}

// Computes from the design size, not the current one, so repeated resizes do not add up. The
// surface is cleared before drawing, or a frame from another size would remain visible.
void KeepDesignSize(host::UserControlSite& site, float designWidth, float designHeight) {
    Guard g("UserControl_Resize");
    const ScaleState& s = Skalierung();
    g([&] { site.setWidth(designWidth * s.FaktorX); });
    g([&] { site.setHeight(designHeight * s.FaktorY); });
    g([&] { site.surface().clear(); });
    g([&] {
        LanguageFrame(site.surface(), 0, 0, site.width(), Variant(site.height()).toInteger());
    });
}

}  // namespace velkaro
