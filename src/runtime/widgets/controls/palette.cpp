// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/palette.h"

#include <algorithm>
#include <cmath>

namespace velkaro::runtime::palette {

namespace {

// Undoes the sRGB transfer curve: an 8-bit channel (0 to 255) becomes linear light from 0 to 1,
// because luminance may only be summed over linear values. Channels up to 10 take the straight
// piece, 11 and up the power curve; 192 gives about 0.527.
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0, white 1 and a grey just its channel's linear value.
// Alpha is not looked at: a translucent colour counts as if it were opaque.
double luminance(const QColor& c) {
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

}  // namespace

// The switch has no default, so that a compiler which warns about unhandled enumerators can point
// at a role added without a colour.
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
            return {88, 120, 88};
        case Role::LockedUnlit:
            return {104, 104, 104};
        case Role::LockedGlyph:
            return {255, 255, 255};
        case Role::Pending:
            return {0, 128, 0};
        case Role::PendingEdge:
            return {0, 0, 0};
        case Role::Pressed:
            return {150, 150, 150};
        case Role::Focus:
            return {0, 64, 192};
        case Role::NoticeBack:
            return {0, 56, 112};
        case Role::NoticeText:
            return {255, 255, 255};
        case Role::Stale:
            return {214, 222, 240};
        case Role::Reminder:
            return {140, 56, 0};
        case Role::DeskFace:
            return {224, 224, 224};
        case Role::PageText:
            return {0, 0, 0};
        case Role::PageLocked:
            return {128, 128, 128};
        case Role::PageChanged:
            return {0, 128, 0};
        case Role::ActiveChoice:
            return {0, 255, 0};
        case Role::InputField:
            return {255, 255, 255};
        case Role::ListSelection:
            return {0, 0, 192};
        case Role::ListSelectionText:
            return {255, 255, 255};
    }
    // Reached only by a value that is no enumerator; the result is then an invalid QColor.
    return {};
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black wins a tie. The choice turns at a luminance of about 0.179, where both ratios are about
// 4.58, so the better halo always reaches kTextContrast. The green (0, 128, 0) has about 0.154 and
// gets white, 5.1 against 4.1.
QColor haloFor(const QColor& text) {
    return contrastRatio(text, Qt::black) >= contrastRatio(text, Qt::white) ? QColor(Qt::black)
                                                                            : QColor(Qt::white);
}

// The limit itself counts as readable. PageChanged on KeyFace comes to about 2.8 and gives false,
// on the white InputField to about 5.1 and gives true.
bool readsPlainly(const QColor& text, const QColor& background) {
    return contrastRatio(text, background) >= kTextContrast;
}

// Built on the first call and kept until the program ends, so the reference stays valid. The rows
// are kept by hand and only list pairings; whether one reaches the limit is for the caller to
// compute.
const std::vector<TextPairing>& textPairings() {
    static const std::vector<TextPairing> pairings = {
        {Role::Text, Role::KeyFace},
        {Role::Text, Role::Pressed},
        {Role::Text, Role::ActiveChoice},
        {Role::Refusal, Role::KeyFace},
        {Role::LitGlyph, Role::Lit},
        {Role::UnlitGlyph, Role::Unlit},
        {Role::LockedGlyph, Role::LockedLit},
        {Role::LockedGlyph, Role::LockedUnlit},
        {Role::NoticeText, Role::NoticeBack},
        {Role::Text, Role::Stale},
        {Role::Reminder, Role::DeskFace},
        {Role::PageText, Role::KeyFace},
        {Role::PageLocked, Role::KeyFace},
        {Role::PageChanged, Role::KeyFace},
        {Role::PageText, Role::InputField},
        {Role::PageLocked, Role::InputField},
        {Role::PageChanged, Role::InputField},
        {Role::PageText, Role::ActiveChoice},
        {Role::ListSelectionText, Role::ListSelection},
        {Role::Locked, Role::KeyFace, true},
    };
    return pairings;
}

// A mark without an edge of its own repeats its role as the edge. Pending needs its black one: the
// green has about 2.8 on the key face, below kMarkContrast, the edge about 11.5.
const std::vector<MarkPairing>& markPairings() {
    static const std::vector<MarkPairing> pairings = {
        {Role::Pending, Role::PendingEdge, Role::KeyFace},
        {Role::Focus, Role::Focus, Role::KeyFace},
        {Role::Focus, Role::Focus, Role::ActiveChoice},
        {Role::Focus, Role::Focus, Role::InputField},
        {Role::Lit, Role::Lit, Role::Idle},
        {Role::Unlit, Role::Unlit, Role::Idle},
        {Role::LockedLit, Role::LockedLit, Role::Idle},
        {Role::LockedUnlit, Role::LockedUnlit, Role::Idle},
    };
    return pairings;
}

}  // namespace velkaro::runtime::palette
