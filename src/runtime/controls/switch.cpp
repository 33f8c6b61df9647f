// SPDX-License-Identifier: MIT
#include "runtime/controls/palette.h"
#include "runtime/controls/switch.h"

#include "runtime/environment.h"

#include <algorithm>

#include "base/panel_look.h"
#include "runtime/controls/painting.h"
#include "runtime/fonts/fonts.h"

namespace velkaro::runtime {

SwitchControl::SwitchControl(const ControlSetup& setup)
    : ControlImpl(setup, "MorvekSchalter"), index_(setup.placement.index) {
    properties_.add(
        "Zustand", Kind::Number, [this] { return Variant(zustand_); },
        [this](const Variant& v) { setZustand(v.toBoolean()); });
    properties_.add(
        "Freigabe", Kind::Number, [this] { return Variant(freigabe_); },
        [this](const Variant& v) { setFreigabe(v.toBoolean()); });
    pendingListener_ = environment().addPendingListener([this] {
        if (!environment().changesPending()) gespeichert_ = zustand_;
        repaint();
    });
}

SwitchControl::~SwitchControl() {
    environment().removePendingListener(pendingListener_);
}

void SwitchControl::setZustand(bool on) {
    if (on == zustand_) return;
    zustand_ = on;
    if (!environment().changesPending()) gespeichert_ = on;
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
    painter.setPen(palette::colour(!operable ? Role::Idle
                                   : zustand_ ? Role::LitGlyph
                                              : Role::UnlitGlyph));
    painter.drawText(zustand_ ? upper : lower, Qt::AlignCenter, zustand_ ? "I" : "0");
    // Set by the operator and not yet applied: a frame in the pending colour, as a changed
    // value is green until OK or ESC.
    if (environment().changesPending() && zustand_ != gespeichert_) {
        const int width = std::max(3, area.width() / 16);
        painter.setPen(QPen(palette::colour(Role::Pending), width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(width / 2, width / 2, -(width + 1) / 2, -(width + 1) / 2));
    }
}

void SwitchControl::pressed(QPoint) {
    const bool stored = environment().changesPending() ? gespeichert_ : zustand_;
    const bool locked = !freigabe_;
    raise(onMouseDown, index_);
    // The handler of the press may have taken the switch away or locked it.
    if (freigabe_ && operable())
        raise(onSchalterGedrueckt, index_);
    else if (locked && operable())
        raiseLockedTouch();
    // The page arms OK and ESC only after it toggled the switch: the state before this
    // press is the stored one.
    if (environment().changesPending()) {
        gespeichert_ = stored;
        repaint();
    }
}

}  // namespace velkaro::runtime
