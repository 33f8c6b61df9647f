// SPDX-License-Identifier: MIT
#pragma once
// The colours the runtime draws: one table, named by role, so that a contrast check can run
// over it once. It holds the runtime's own colours (what its controls draw beyond the
// colours the page sets) and the colours the page sets on them, which are the page's own
// and are never changed here. Where one of those falls short of WCAG's contrast on what it
// stands on, the runtime adds a second cue that meets it: a halo behind a text, an edge
// around a mark.
//
// Red stands for alarms only (ISA-101): the runtime's notices are information, drawn in
// its information colour.

#include <QColor>
#include <vector>

namespace velkaro::runtime::palette {

enum class Role {
    // The runtime's own colours.
    KeyFace,     // the neutral face of keys and controls (the panel's grey)
    Text,        // text on the key face
    Locked,      // the text of a locked key on the key face, which a press does not reach
    Refusal,     // why a value was refused, on the key face
    Lit,         // a switch's lit half
    LitGlyph,    // the glyph on the lit half
    Unlit,       // a switch's dark half
    UnlitGlyph,  // the glyph on the dark half
    Idle,        // the resting half of a switch
    LockedLit,   // the lit and the dark half of a locked switch, and their glyph
    LockedUnlit,
    LockedGlyph,
    Pending,      // the mark of a change not yet applied
    PendingEdge,  // the edge that sets the mark off from what it stands on
    Pressed,      // the face of a key while pressed
    Focus,        // the frame of the control that the keyboard has chosen
    NoticeBack,   // the runtime's notice to the operator: information
    NoticeText,
    Stale,     // the marker of machine values that are not current (Text on it; no alarm colour)
    Reminder,  // what the desk preview asks the engineer to do ("create again")
    DeskFace,  // the lightest face the desk preview's texts stand on
    // The colours the page sets, as its description fixes them.
    PageText,       // label, value or separator of an operable item
    PageLocked,     // ... of a locked item
    PageChanged,    // a value changed and not yet applied
    ActiveChoice,   // an active choice, an item under engineering edit
    InputField,     // the field of a numeric input
    ListSelection,  // the selected row of the flag list, and its text
    ListSelectionText,
};

// The colour of `role`.
QColor colour(Role role);

// WCAG 2's least contrast of a text with what it stands on, and of a mark of a state with
// what lies beside it.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kMarkContrast = 3.0;

// WCAG 2 contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The halo that a text of `text` gets where it falls short on its background: black or
// white, whichever stands further from it.
QColor haloFor(const QColor& text);
// Whether a text of `text` reads on `background` without a halo.
bool readsPlainly(const QColor& text, const QColor& background);

// A text role, the background it is read on, and whether WCAG exempts it (the text of a
// key that a press does not reach, inactive).
struct TextPairing {
    Role text;
    Role background;
    bool exempt = false;
};
// Every pairing of a text with its background that the controls draw.
const std::vector<TextPairing>& textPairings();

// A mark of a state, the edge drawn around it (the mark itself where it has none) and what
// it stands on.
struct MarkPairing {
    Role mark;
    Role edge;
    Role background;
};
// Every mark of a state that the controls draw, on what it stands on.
const std::vector<MarkPairing>& markPairings();

}  // namespace velkaro::runtime::palette
