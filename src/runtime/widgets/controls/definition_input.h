// SPDX-License-Identifier: MIT
#pragma once
// The maker's definition input (MorvekIniEingabe): the engineer's editor of one setting's
// definition. It names the setting (its target Ziel, and the variable a numeric target is
// bound to), offers the access level Pass as a choice of 0 to 5 when its design setting
// passwort is on, and the lower and upper limits Min and Max, each typed or stepped, when
// its design setting grenzen is on and MitGrenzen is true, with their allowed range AbsMin
// to AbsMax. Texts and the decimal mark follow the current language.
//
// OK takes what is entered only when Min and Max are numbers within AbsMin..AbsMax and Min
// is not above Max, and the level is 0 to 5; otherwise it says why (property "Hinweis") and
// stays open with the values as they were. Cancel puts back the values the editor was
// opened with (Enter and Escape work them). Both then raise onEingabeFertig; the page
// closes the editor. The focus
// leaving the editor while it is shown raises onLostFocus.
//
// Properties by their names: "MitGrenzen", "Parameter1", "Parameter2", "Pass", "Min",
// "Max", "AbsMin", "AbsMax", "Aktiv", "Ziel" (the target's script name, "" for none),
// "Hinweis" (the last refusal's reason, "" after an accepted entry), "Titel" (the title
// shown: the setting named by its caption on the page, Bezeichnung).

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <optional>

#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/controls/definition_texts.h"

class QPushButton;

namespace velkaro::runtime {

class DefinitionInputControl : public ControlImpl<host::DefinitionInput> {
  public:
    static constexpr std::int16_t kHighestPass = 5;

    DefinitionInputControl(const ControlSetup& setup, bool passwort, bool grenzen);
    ~DefinitionInputControl() override;

    bool mitGrenzen() const override { return mitGrenzen_; }
    void setMitGrenzen(bool on) override;
    std::string parameter1() const override { return parameter1_; }
    void setParameter1(const std::string& text) override { parameter1_ = text; }
    std::string parameter2() const override { return parameter2_; }
    void setParameter2(const std::string& text) override { parameter2_ = text; }
    std::int16_t pass() const override { return pass_; }
    void setPass(std::int16_t pass) override;
    double max() const override { return max_; }
    void setMax(double max) override;
    double min() const override { return min_; }
    void setMin(double min) override;
    double absMax() const override { return absMax_; }
    void setAbsMax(double absMax) override;
    double absMin() const override { return absMin_; }
    void setAbsMin(double absMin) override;
    bool aktiv() const override { return aktiv_; }
    // Opening the editor (true) notes the values it is opened with, for Cancel.
    void setAktiv(bool aktiv) override;
    host::Control* ziel() const override { return ziel_; }
    void setZiel(host::Control* ziel) override;
    void setBezeichnung(const std::string& caption) override;
    void setVisible(bool visible) override;

    // Whether the editor offers the access level, and the limits.
    bool offersPass() const { return passwort_; }
    bool offersLimits() const { return grenzen_ && mitGrenzen_; }
    // Why the last entry was refused; "" when it was taken.
    const std::string& hinweis() const { return hinweis_; }

    // As the operator enters them: the access level when it is offered and, when the limits
    // are offered, each limit given; the entry is taken whole or refused whole. False when
    // it was refused (hinweis() says why) or the editor cannot be reached.
    bool enter(std::int16_t pass, std::optional<double> min, std::optional<double> max);
    // What the OK key does: takes what the fields hold, and closes when it was taken.
    void close();
    // What the Cancel key does.
    void cancel();

  private:
    struct LimitRow {
        QLabel* caption;
        QPushButton* minus;
        QLineEdit* field;
        QPushButton* plus;
        void show(bool shown) const;
    };
    // The editor's widgets. A page makes its editor hidden and most runs never open it: they
    // are made when it is first opened, shown or asked for its title.
    struct Parts {
        QLabel* title;
        QLabel* variable;
        QLabel* range;
        LimitRow minRow;
        LimitRow maxRow;
        QLabel* levelCaption;
        std::array<QPushButton*, kHighestPass + 1> levels;
        QLabel* hinweis;
        QPushButton* cancelKey;
    };
    Parts& parts();
    LimitRow addLimitRow(QGridLayout& grid, int row);
    // The field's number, or nothing after saying why in the Hinweis.
    std::optional<double> fieldNumber(const QLineEdit& field);
    bool refuse(const std::string& reason);
    void step(QLineEdit& field, int by);
    void focusMoved(QWidget* from, QWidget* to);
    // The texts, the choice and what is shown or hidden; showLimits() puts Min and Max
    // into their fields, over what was typed there. Both wait for the widgets to be made.
    void refresh();
    void showLimits();
    void paint(QPainter& painter) override;
    // A press between two level keys goes to the nearer one.
    void pressed(QPoint at) override;
    void focusLost() override;
    // Enter is its OK key, Escape its Cancel key.
    bool keyPressed(const QKeyEvent& key) override;
    // Its texts follow its size as the page scales it.
    void sizeChanged() override;

    float designHeight_;
    bool passwort_;
    bool grenzen_;
    bool mitGrenzen_ = false;
    std::string parameter1_;
    std::string parameter2_;
    std::int16_t pass_ = 0;
    double min_ = 0, max_ = 0, absMin_ = 0, absMax_ = 0;
    bool aktiv_ = false;
    host::Control* ziel_ = nullptr;
    std::string bezeichnung_;
    std::string hinweis_;
    struct Opened {
        double min, max;
        std::int16_t pass;
    } opened_{};

    std::optional<Parts> parts_;
    int languageListener_ = 0;
    // Ended in the destructor: the view's own destruction moves the focus, which must not
    // reach a control that is already gone.
    QMetaObject::Connection focusConnection_;
};

}  // namespace velkaro::runtime
