#pragma once
// The maker's definition input (MorvekIniEingabe): edits the definition of one setting. It
// shows Parameter1 and Parameter2 and offers, each with a minus and a plus key, the access
// level Pass (0 to 5) when its design setting passwort is on, and the limits Min and Max
// (each within AbsMin..AbsMax) when its design setting grenzen is on and MitGrenzen is
// true. A value outside its range is refused and the old one stays. The close key raises
// onEingabeFertig; the focus leaving the dialog while it is shown raises onLostFocus.
// Properties by their names: "MitGrenzen", "Parameter1", "Parameter2", "Pass", "Min",
// "Max", "AbsMin", "AbsMax", "Aktiv", "Ziel" (the target's script name, "" for none).

#include <QGridLayout>
#include <QLabel>
#include <functional>
#include <optional>

#include "runtime/controls/control_core.h"

class QPushButton;

namespace velkaro::runtime {

class DefinitionInputControl : public ControlImpl<host::DefinitionInput> {
  public:
    static constexpr std::int16_t kHighestPass = 5;

    DefinitionInputControl(const ControlSetup& setup, bool passwort, bool grenzen);

    bool mitGrenzen() const override { return mitGrenzen_; }
    void setMitGrenzen(bool on) override;
    std::string parameter1() const override { return parameter1_; }
    void setParameter1(const std::string& text) override;
    std::string parameter2() const override { return parameter2_; }
    void setParameter2(const std::string& text) override;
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
    void setAktiv(bool aktiv) override { aktiv_ = aktiv; }
    host::NumericInput* ziel() const override { return ziel_; }
    void setZiel(host::NumericInput* ziel) override { ziel_ = ziel; }

    // Whether the dialog offers the access level, and the limits.
    bool offersPass() const { return passwort_; }
    bool offersLimits() const { return grenzen_ && mitGrenzen_; }

    // As the operator enters them: the access level when it is offered and, when the limits
    // are offered, each limit given. False when one of them was refused (out of its range).
    bool enter(std::int16_t pass, std::optional<double> min, std::optional<double> max);
    // What the close key does.
    void close();

  private:
    struct Row {
        QLabel* caption;
        QPushButton* minus;
        QLabel* value;
        QPushButton* plus;
        void show(bool shown) const;
    };
    Row addRow(QGridLayout& grid, int row, const QString& caption,
               std::function<void(int step)> step);
    bool offerPass(int pass);
    bool withinAbsoluteLimits(double value) const;
    void refresh();
    void paint(QPainter& painter) override;
    void focusLost() override;

    bool passwort_;
    bool grenzen_;
    bool mitGrenzen_ = false;
    std::string parameter1_;
    std::string parameter2_;
    std::int16_t pass_ = 0;
    double min_ = 0, max_ = 0, absMin_ = 0, absMax_ = 0;
    bool aktiv_ = false;
    host::NumericInput* ziel_ = nullptr;

    QLabel* parameter1Label_;
    QLabel* parameter2Label_;
    Row passRow_;
    Row minRow_;
    Row maxRow_;
};

}  // namespace velkaro::runtime
