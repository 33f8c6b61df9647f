// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/palette.h"

#include <algorithm>
#include <cmath>

namespace velkaro::runtime::palette {

namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

}  // namespace

QColor colour(Role role) {
    switch (role) {
        case Role::KeyFace:
            return {192, 192, 192};
        case Role::Text:
            return {0, 0, 0};
        case Role::Locked:
            return {128, 128, 128};
        case Role::Refusal:
            return {150, 0, 0};
        case Role::Lit:
            return {0, 120, 0};
        case Role::LitGlyph:
            return {255, 255, 255};
        case Role::Unlit:
            return {72, 72, 72};
        case Role::UnlitGlyph:
            return {240, 240, 240};
        case Role::Idle:
            return {224, 224, 224};
        case Role::LockedLit:
            return {160, 200, 160};
        case Role::LockedUnlit:
            return {176, 176, 176};
        case Role::Pending:
            return {0, 128, 0};
        case Role::PendingText:
            return {255, 255, 255};
        case Role::Pressed:
            return {150, 150, 150};
        case Role::Focus:
            return {0, 64, 192};
        case Role::NoticeBack:
            return {120, 0, 0};
        case Role::NoticeText:
            return {255, 255, 255};
        case Role::Stale:
            return {214, 222, 240};
    }
    return {};
}

const std::array<TextPairing, 9>& textPairings() {
    static const std::array<TextPairing, 9> pairings = {{
        {Role::Text, Role::KeyFace, false},
        {Role::Text, Role::Pressed, false},
        {Role::Refusal, Role::KeyFace, false},
        {Role::LitGlyph, Role::Lit, false},
        {Role::UnlitGlyph, Role::Unlit, false},
        {Role::PendingText, Role::Pending, false},
        {Role::NoticeText, Role::NoticeBack, false},
        {Role::Text, Role::Stale, false},
        {Role::Locked, Role::KeyFace, true},
    }};
    return pairings;
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace velkaro::runtime::palette
