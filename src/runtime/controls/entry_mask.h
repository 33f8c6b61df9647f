#pragma once
// The maker's entry mask (MorvekEingabemaske): an on-screen keypad (digits, minus, clear,
// backspace and a close key) that edits the value of its target numeric input (Ziel) in
// place. When it is opened (Aktiv set true) or given a target, its display shows the
// target's value and the first digit or minus typed starts a new number. Every edit offers
// the typed number to the target: a number within the target's lower and upper entry
// limits (an empty limit, or one that is no number, does not limit) is accepted, becomes
// the target's value (and so goes on to its bound variable), turns the target's fore
// colour green (0, 128, 0) and raises onEingabeAenderung. Anything else (no number, outside
// a limit, or a value the target cannot take) is refused: the target keeps its value and
// nothing is raised. The close key raises onEingabefertig; the page then closes the mask.
// Properties: "Aktiv", "Ziel" (the target's script name, "" for none), "Text" (the
// display).

#include <QLabel>

#include "runtime/controls/control_core.h"

namespace velkaro::runtime {

class EntryMaskControl : public ControlImpl<host::EntryMask> {
  public:
    explicit EntryMaskControl(const ControlSetup& setup);

    bool aktiv() const override { return aktiv_; }
    void setAktiv(bool aktiv) override;
    host::NumericInput* ziel() const override { return ziel_; }
    void setZiel(host::NumericInput* ziel) override;

    // Replaces what is typed with `text` and offers it to the target, as typing it on the
    // keypad would. True when the target accepted it.
    bool enter(const std::string& text);
    // What the close key does.
    void close();

  private:
    enum class Edit { Digit, Minus, Clear, Backspace };
    void type(Edit edit, char digit = 0);
    bool offer();
    void restart();
    void showTyped();
    void paint(QPainter& painter) override;

    bool aktiv_ = false;
    host::NumericInput* ziel_ = nullptr;
    std::string typed_;
    bool fresh_ = true;  // the next digit starts a new number
    QLabel* display_;
};

}  // namespace velkaro::runtime
