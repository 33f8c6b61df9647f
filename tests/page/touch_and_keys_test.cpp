// SPDX-License-Identifier: MIT
// Scenarios of the page worked by touch and by keyboard: presses in the gaps between
// inputs reach the nearest one, the quick choice of languages can be left, the keypad and
// the page answer the keyboard, Escape is the page's ESC, and a touch never leaves a focus
// that Enter acts on.

#include <gtest/gtest.h>

#include "panel_run.h"

namespace velkaro::testing {
namespace {

// At 1024 pixels the month and the hour inputs stand at x 344 to 375, the minute at 388 to
// 419; the date row ends at y 416, the time row spans 428 to 453.
const Scenario kScenarios[] = {
    {"a touch in the gap between hour and minute reaches the nearer one",
     R"(create
show
touch 380 440
print Eingabemaske.Ziel
entry-close
touch 384 440
print Eingabemaske.Ziel
entry-close
)",
     "Eingabemaske.Ziel = Sollwert(8)\nEingabemaske.Ziel = Sollwert(9)\n"},
    {"a touch between the date and the time rows reaches the nearer row",
     R"(create
show
touch 360 420
print Eingabemaske.Ziel
entry-close
touch 360 424
print Eingabemaske.Ziel
entry-close
)",
     "Eingabemaske.Ziel = Sollwert(6)\nEingabemaske.Ziel = Sollwert(8)\n"},
    {"a touch further than 24 pixels from every input reaches none",
     R"(create
show
touch 344 490
print Eingabemaske.Aktiv
touch 344 475
print Eingabemaske.Ziel
)",
     "Eingabemaske.Aktiv = false\nEingabemaske.Ziel = Sollwert(8)\n"},
    {"Escape leaves the quick choice and nothing changes",
     R"(create
show
click Flag
print Selection.Visible
key Escape
print Selection.Visible
print Selection.Start
print Velkaro.Geaendert
print Fußzeile.TasteFreigabe(11)
print Sollwert(8).Enabled
)",
     R"(Selection.Visible = true
Selection.Visible = false
Selection.Start = false
Velkaro.Geaendert = false
Fußzeile.TasteFreigabe(11) = true
Sollwert(8).Enabled = true
)"},
    {"a touch outside the quick choice, or on the flag again, leaves it",
     R"(create
show
click Flag
touch 100 300
print Selection.Visible
click Flag
touch 440 162
print Selection.Visible
print Velkaro.Geaendert
)",
     "Selection.Visible = false\nSelection.Visible = false\nVelkaro.Geaendert = false\n"},
    {"the keypad takes digits, Backspace and Enter from the keyboard",
     R"(create
show
click Sollwert(9)
key 4
key 5
key Backspace
key 2
key Return
print Sollwert(9).Value
print Eingabemaske.Aktiv
print Velkaro.Geaendert
)",
     "Sollwert(9).Value = 42\nEingabemaske.Aktiv = false\nVelkaro.Geaendert = true\n"},
    {"the keypad refuses a decimal mark on Enter and closes on Escape",
     R"(create
show
click Sollwert(9)
key 1
key ,
key 5
print Eingabemaske.Text
key Return
print Eingabemaske.Meldung
key Escape
print Eingabemaske.Aktiv
print Velkaro.Geaendert
)",
     R"(Eingabemaske.Text = 1,5
Eingabemaske.Meldung = Keine ganze Zahl
Eingabemaske.Aktiv = false
Velkaro.Geaendert = false
)"},
    // The keypad's closing hands the focus on; the touch that follows hides it, so that
    // Enter works neither the switch touched nor the one the focus went to.
    {"a touch on a switch then Enter toggles nothing further",
     R"(create
show
click Sollwert(8)
entry 7
entry-close
click Schalter(12)
print Schalter(11).Zustand
print Schalter(12).Zustand
key Return
key space
print Schalter(11).Zustand
print Schalter(12).Zustand
)",
     R"(Schalter(11).Zustand = false
Schalter(12).Zustand = false
Schalter(11).Zustand = false
Schalter(12).Zustand = false
)"},
    {"Escape with a change pending discards it as ESC does, and does nothing else",
     R"(create
show
click Schalter(11)
print Velkaro.Geaendert
key Escape
print Schalter(11).Zustand
print Velkaro.Geaendert
print Fußzeile.TasteText(11)
key Escape
print Fußzeile.TasteText(11)
)",
     R"(Velkaro.Geaendert = true
Schalter(11).Zustand = false
Velkaro.Geaendert = false
Fußzeile.TasteText(11) = 1011
Fußzeile.TasteText(11) = 1011
)"},
    {"Escape closes the flag list as its Esc and the definition editor as its Cancel",
     R"(set Ch-1.intern<.passwort> 5
create
show
click Flag
click Selection.EngineeringTaste
click Selection.Fahne(2)
print FlagSelection.Visible
key Escape
print FlagSelection.Visible
print Selection.Visible
print Selection.WartetAufAuswahl
key Escape
print Selection.Visible
click Fußzeile.Taste(4)
click Sollwert(8)
print IniEingabe.Aktiv
definition 4
key Escape
print IniEingabe.Aktiv
print Velkaro.ItemDefs(8).Pass
)",
     R"(FlagSelection.Visible = true
FlagSelection.Visible = false
Selection.Visible = true
Selection.WartetAufAuswahl = false
Selection.Visible = false
IniEingabe.Aktiv = true
IniEingabe.Aktiv = false
Velkaro.ItemDefs(8).Pass = 2
)"},
};

class TouchAndKeysTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(TouchAndKeysTest, PrintsWhatThePageShows) {
    expectScenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, TouchAndKeysTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
}  // namespace velkaro::testing
