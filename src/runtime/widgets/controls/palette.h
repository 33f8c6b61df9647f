// SPDX-License-Identifier: MIT
#pragma once
// The colours of the runtime's own drawing (what its controls draw beyond the colours the
// page sets): one table, named by role, so that a contrast check can run over it once.
// Each text role names the background it is read on.

#include <QColor>
#include <array>

namespace velkaro::runtime::palette {

enum class Role {
    KeyFace,     // the neutral face of keys and controls (the panel's grey)
    Text,        // text on the key face
    Locked,      // the text of a locked key or control on the key face
    Refusal,     // why a value was refused, on the key face
    Lit,         // a switch's lit half
    LitGlyph,    // the glyph on the lit half
    Unlit,       // a switch's dark half
    UnlitGlyph,  // the glyph on the dark half
    Idle,        // the resting half of a switch
    LockedLit,   // the lit and the dark half of a locked switch
    LockedUnlit,
    Pending,      // the mark of a change not yet applied
    PendingText,  // text on the pending mark
    Pressed,      // the face of a key while pressed
    Focus,        // the frame of the control that has the keyboard's focus
    NoticeBack,   // the runtime's notice to the operator
    NoticeText,
    Stale,  // the marker of machine values that are not current (Text on it; no alarm colour)
};

// The colour of `role`.
QColor colour(Role role);

// A text role, the background it is read on, and whether WCAG asks 4.5:1 of it (text) or
// exempts it (the text of a locked, inactive control).
struct TextPairing {
    Role text;
    Role background;
    bool exempt;
};
// Every pairing of a text role with its background that the controls draw.
const std::array<TextPairing, 9>& textPairings();

// WCAG 2 contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace velkaro::runtime::palette
