// SPDX-License-Identifier: MIT
#pragma once
// The maker's entry mask (MorvekEingabemaske): an on-screen keypad that edits the value of
// its target numeric input (Ziel). Opened (Aktiv set true) or given a target, it shows the
// target's value and its allowed range (the entry limits); the first digit typed replaces
// the value shown. Keys: digits, C (clear), backspace, a sign key only where the lower
// limit lets a negative number through, OK (Enter) and ESC (Cancel).
//
// OK checks what was typed (entry_rules.h). Taken: the number becomes the target's value
// (and so goes on to its bound variable) as an Integer, the target's fore colour turns
// green (0, 128, 0), onEingabeAenderung is raised and then, as the mask closes,
// onEingabefertig. Refused: the target and its variable keep their value, nothing is
// raised, and the mask says why in one line, in the current language (text keys
// "Eingabemaske.1" to "Eingabemaske.6" of the project's texts, English where it has none).
// ESC raises onEingabefertig and takes nothing; the page then closes the mask.
//
// Properties: "Aktiv", "Ziel" (the target's script name, "" for none), "Text" (what the
// display shows), "Bereich" (the range shown), "Meldung" (the reason of the last refusal,
// "" after any key), "Vorzeichen" (the sign key is offered). Its texts are sized with it,
// and its keys are a finger's size (panel_key.h).

#include <QLabel>
#include <QPushButton>
#include <optional>

#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/controls/entry_rules.h"

namespace velkaro::runtime {

class EntryMaskControl : public ControlImpl<host::EntryMask> {
  public:
    explicit EntryMaskControl(const ControlSetup& setup);

    bool aktiv() const override { return aktiv_; }
    void setAktiv(bool aktiv) override;
    host::NumericInput* ziel() const override { return ziel_; }
    void setZiel(host::NumericInput* ziel) override;
    // Shown while open, the mask takes the keyboard's focus.
    void setVisible(bool visible) override;

    // Replaces what is typed with `text` and checks it as OK does, without closing: true
    // when the target took it. Nothing when the mask cannot be reached by the operator.
    bool enter(const std::string& text);
    // What ESC does.
    void close();

  private:
    enum class Edit { Digit, Sign, Clear, Backspace };
    // The keypad's widgets. A page makes its mask hidden and opens it only when the
    // operator touches a setting: they are made when it is first opened, shown or asked
    // for what they show.
    struct Parts {
        QLabel* display;
        QLabel* range;
        QLabel* reasonLine;
        QPushButton* signKey;
    };
    Parts& parts();
    void type(Edit edit, char digit = 0);
    bool take();
    void refuse(Refusal refusal, const std::string& detail);
    void restart();
    // The target's range (and the sign key it allows), and what is typed with the reason of
    // a refusal, shown once the widgets are made.
    void showRange();
    void showTyped();
    void paint(QPainter& painter) override;
    // The keyboard works the keypad: digits, the decimal mark (which OK refuses, the mask
    // taking whole numbers), the sign, Backspace, Delete (C), Enter (OK) and Escape (ESC).
    bool keyPressed(const QKeyEvent& key) override;
    // Its texts follow its size as the page scales it.
    void sizeChanged() override;

    float designHeight_;
    bool aktiv_ = false;
    host::NumericInput* ziel_ = nullptr;
    std::string typed_;
    bool fresh_ = true;  // the next digit replaces what is shown
    std::string reason_;
    std::optional<Parts> parts_;
};

}  // namespace velkaro::runtime
