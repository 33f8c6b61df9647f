// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/switch.h"

#include <algorithm>

#include "base/panel_look.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

SwitchControl::SwitchControl(const ControlSetup& setup)
    : ControlImpl(setup, "MorvekSchalter"),
      index_(setup.placement.index),
      pending_(
          context().operatorInterface, [this] { return zustand_; }, [this] { repaint(); }) {
    properties_.add(
        "Zustand", Kind::Number, [this] { return Variant(zustand_); },
        [this](const Variant& v) { setZustand(v.toBoolean()); });
    properties_.add(
        "Freigabe", Kind::Number, [this] { return Variant(freigabe_); },
        [this](const Variant& v) { setFreigabe(v.toBoolean()); });
}

void SwitchControl::setZustand(bool on) {
    if (on == zustand_) return;
    zustand_ = on;
    pending_.changed();
    repaint();
}

void SwitchControl::setFreigabe(bool operable) {
    if (operable == freigabe_) return;
    freigabe_ = operable;
    repaint();
}

void SwitchControl::paint(QPainter& painter) {
    const QRect area = view()->rect();
    painter.fillRect(area, qtColour(backColor_));
    drawEdge(painter, area, Edge::Raised);
    // The rocker: its upper half lit green when on, its lower half dark when off.
    const QRect rocker =
        area.adjusted(area.width() / 4, area.height() / 8, -area.width() / 4, -area.height() / 8);
    const QRect upper(rocker.left(), rocker.top(), rocker.width(), rocker.height() / 2);
    const QRect lower(rocker.left(), upper.bottom() + 1, rocker.width(),
                      rocker.height() - upper.height());
    const bool operable = freigabe_ && view()->isEnabled();
    using palette::Role;
    const QColor lit = palette::colour(operable ? Role::Lit : Role::LockedLit);
    const QColor unlit = palette::colour(operable ? Role::Unlit : Role::LockedUnlit);
    const QColor idle = palette::colour(Role::Idle);
    painter.fillRect(upper, zustand_ ? lit : idle);
    painter.fillRect(lower, zustand_ ? idle : unlit);
    drawEdge(painter, zustand_ ? upper : lower, Edge::Sunken, 1);
    drawEdge(painter, zustand_ ? lower : upper, Edge::Raised, 1);
    // The glyph fills two thirds of its half of the rocker, so that it reads alike at every
    // screen width.
    QFont glyph = qtFont(host::Font{kPanelFont, 12, true});
    glyph.setPixelSize(std::max(8, upper.height() * 2 / 3));
    painter.setFont(glyph);
    painter.setPen(palette::colour(!operable  ? Role::LockedGlyph
                                   : zustand_ ? Role::LitGlyph
                                              : Role::UnlitGlyph));
    painter.drawText(zustand_ ? upper : lower, Qt::AlignCenter, zustand_ ? "I" : "0");
    // Set by the operator and not yet applied, as a changed value is green until OK or ESC.
    if (pending_.on()) drawPendingMark(painter, area);
}

void SwitchControl::pressed(QPoint) {
    const bool locked = !freigabe_;
    raise(onMouseDown, index_);
    // The handler of the press may have taken the switch away or locked it.
    if (freigabe_ && operable())
        raise(onSchalterGedrueckt, index_);
    else if (locked && operable())
        raiseLockedTouch();
}

}  // namespace velkaro::runtime
