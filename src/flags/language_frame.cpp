#include "flags/language_frame.h"

#include "common/failure.h"
#include "common/guard.h"
#include "common/int16.h"
#include "common/scaling.h"

namespace velkaro {

namespace {

constexpr Colour kLight = rgb(255, 255, 255);
constexpr Colour kShadow = rgb(128, 128, 128);

}  // namespace

void LanguageFrame(host::Surface& surface, const Variant& x1v, const Variant& y1v,
                   const Variant& x2v, std::int16_t y2) {
    Guard g("Rahmen");
    float x1 = 0, y1 = 0, x2 = 0;
    g([&] { x1 = static_cast<float>(x1v.toDouble()); });
    g([&] { y1 = static_cast<float>(y1v.toDouble()); });
    g([&] { x2 = static_cast<float>(x2v.toDouble()); });
    g([&] { surface.box(x1, y1, x2, y1 + 15, kLight); });
    g([&] { surface.box(x1, int16(y2 - 30), x2, y2, kShadow); });
    g([&] { surface.line(x1, y1, x1, int16(y2 - 15), kLight); });
    g([&] { surface.line(x1 + 15, y1, x1 + 15, int16(y2 - 30), kLight); });
    g([&] { surface.line(x2 - 15, y1 + 15, x2 - 15, y2, kShadow); });
    g([&] { surface.line(x2 - 30, y1 + 30, x2 - 30, y2, kShadow); });
}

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
