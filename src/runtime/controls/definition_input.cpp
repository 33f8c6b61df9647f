/*
 * Builds an operator panel with two text lines, stepper rows for a pass number and for a lower and
 * an upper limit, and an OK key. Values arrive as properties, through the minus and plus keys or
 * through enter(), and all of these end in the same setters. A setter stores a changed value and
 * calls refresh(), which rewrites the labels and decides which rows are visible. Range checks sit
 * in front of the setters, in the key handlers, offerPass() and enter(), so a property write is
 * stored without them. OK and loss of focus only raise events, and only while the control is
 * operable.
 */
#include "runtime/controls/definition_input.h"

#include <QPushButton>

#include "base/panel_look.h"
#include "runtime/controls/dialog_properties.h"
#include "runtime/controls/painting.h"
#include "runtime/controls/panel_key.h"
#include "runtime/fonts/fonts.h"

namespace velkaro::runtime {

namespace {

// The label is created without a parent; adding it to the grid hands it to the widget that the
// layout belongs to, which then deletes it.
QLabel* addLabel(QGridLayout& grid, int row, int column, int columns,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel;
    label->setAlignment(alignment);
    label->setFont(qtFont(host::Font{kPanelFont, 12}));
    grid.addWidget(label, row, column, 1, columns);
    return label;
}

}  // namespace

// A row has no container widget of its own, so its four parts are switched one by one to appear
// and vanish together.
void DefinitionInputControl::Row::show(bool shown) const {
    for (QWidget* part : {static_cast<QWidget*>(caption), static_cast<QWidget*>(minus),
                          static_cast<QWidget*>(value), static_cast<QWidget*>(plus)})
        part->setVisible(shown);
}

DefinitionInputControl::DefinitionInputControl(const ControlSetup& setup, bool passwort,
                                               bool grenzen)
    : ControlImpl(setup, "MorvekIniEingabe"), passwort_(passwort), grenzen_(grenzen) {
    properties_.add(
        "MitGrenzen", Kind::Number, [this] { return Variant(mitGrenzen_); },
        [this](const Variant& v) { setMitGrenzen(v.toBoolean()); });
    properties_.add(
        "Parameter1", Kind::Text, [this] { return Variant(parameter1_); },
        [this](const Variant& v) { setParameter1(v.toString()); });
    properties_.add(
        "Parameter2", Kind::Text, [this] { return Variant(parameter2_); },
        [this](const Variant& v) { setParameter2(v.toString()); });
    properties_.add(
        "Pass", Kind::Number, [this] { return Variant(pass_); },
        [this](const Variant& v) { setPass(v.toInteger()); });
    properties_.add(
        "Min", Kind::Number, [this] { return Variant(min_); },
        [this](const Variant& v) { setMin(v.toDouble()); });
    properties_.add(
        "Max", Kind::Number, [this] { return Variant(max_); },
        [this](const Variant& v) { setMax(v.toDouble()); });
    properties_.add(
        "AbsMin", Kind::Number, [this] { return Variant(absMin_); },
        [this](const Variant& v) { setAbsMin(v.toDouble()); });
    properties_.add(
        "AbsMax", Kind::Number, [this] { return Variant(absMax_); },
        [this](const Variant& v) { setAbsMax(v.toDouble()); });
    addDialogProperties(properties_, *this);

    // Strong focus lets the panel take the focus by Tab as well as by click.
    view()->setFocusPolicy(Qt::StrongFocus);
    auto* grid = new QGridLayout(view());
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    parameter1Label_ = addLabel(*grid, 0, 0, 4);
    parameter2Label_ = addLabel(*grid, 1, 0, 4);
    // The sum is an int, so stepping down from 0 offers -1, which offerPass() refuses and the pass
    // stays 0.
    passRow_ = addRow(*grid, 2, "Pass", [this](int step) { offerPass(pass_ + step); });
    // A step that would leave the absolute limits is dropped, not clamped: with AbsMin 0 and Min
    // 0.5, the minus key would give -0.5, so Min stays 0.5.
    minRow_ = addRow(*grid, 3, "Min", [this](int step) {
        if (withinAbsoluteLimits(min_ + step)) setMin(min_ + step);
    });
    maxRow_ = addRow(*grid, 4, "Max", [this](int step) {
        if (withinAbsoluteLimits(max_ + step)) setMax(max_ + step);
    });
    addPanelKey(
        *grid, 5, 0, "OK", [this] { close(); }, 4);
    // The setters return early on an unchanged value, so the starting values and row visibility
    // need this call. It must follow the creation of all labels and rows, which refresh()
    // dereferences.
    refresh();
}

DefinitionInputControl::Row DefinitionInputControl::addRow(QGridLayout& grid, int row,
                                                           const QString& caption,
                                                           std::function<void(int step)> step) {
    // Both keys keep their own copy of the step function, so it outlives this call.
    Row result;
    result.caption = addLabel(grid, row, 0, 1);
    result.caption->setText(caption);
    result.minus = addPanelKey(grid, row, 1, "-", [step] { step(-1); });
    result.value = addLabel(grid, row, 2, 1, Qt::AlignCenter);
    result.plus = addPanelKey(grid, row, 3, "+", [step] { step(+1); });
    return result;
}

void DefinitionInputControl::setMitGrenzen(bool on) {
    if (on == mitGrenzen_) return;
    mitGrenzen_ = on;
    refresh();
}

void DefinitionInputControl::setParameter1(const std::string& text) {
    if (text == parameter1_) return;
    parameter1_ = text;
    refresh();
}

void DefinitionInputControl::setParameter2(const std::string& text) {
    if (text == parameter2_) return;
    parameter2_ = text;
    refresh();
}

void DefinitionInputControl::setPass(std::int16_t pass) {
    if (pass == pass_) return;
    pass_ = pass;
    refresh();
}

void DefinitionInputControl::setMax(double max) {
    if (max == max_) return;
    max_ = max;
    refresh();
}

void DefinitionInputControl::setMin(double min) {
    if (min == min_) return;
    min_ = min;
    refresh();
}

// Nothing on the panel shows the absolute limits, so no refresh is needed. Min and Max already set
// are not checked again; the new limit counts from the next step or entry.
void DefinitionInputControl::setAbsMax(double absMax) {
    absMax_ = absMax;
}

void DefinitionInputControl::setAbsMin(double absMin) {
    absMin_ = absMin;
}

// Both ends are included, so a value equal to AbsMin or AbsMax passes.
bool DefinitionInputControl::withinAbsoluteLimits(double value) const {
    return value >= absMin_ && value <= absMax_;
}

// Takes an int so that the range is checked before the value is narrowed to 16 bits.
bool DefinitionInputControl::offerPass(int pass) {
    if (pass < 0 || pass > kHighestPass) return false;
    setPass(static_cast<std::int16_t>(pass));
    return true;
}

// Each value is judged by itself, so false can still mean that some were taken: with limits 0 to
// 10, a min of 5 and a max of 12, Min becomes 5, Max keeps its value and the result is false. An
// inoperable control takes nothing.
bool DefinitionInputControl::enter(std::int16_t pass, std::optional<double> min,
                                   std::optional<double> max) {
    if (!operable()) return false;
    bool accepted = true;
    if (offersPass()) accepted = offerPass(pass) && accepted;
    // Values for rows that are not offered are ignored and do not make the entry fail.
    if (!offersLimits()) return accepted;
    for (auto [value, set] : {std::pair{min, &DefinitionInputControl::setMin},
                              std::pair{max, &DefinitionInputControl::setMax}}) {
        // A missing value leaves its limit as it was and does not count as refused.
        if (!value) continue;
        if (withinAbsoluteLimits(*value))
            (this->*set)(*value);
        else
            accepted = false;
    }
    return accepted;
}

void DefinitionInputControl::close() {
    if (operable()) raise(onEingabeFertig);
}

// Rewrites everything from the stored values whichever of them changed, so the setters need not
// know which label is theirs.
void DefinitionInputControl::refresh() {
    parameter1Label_->setText(QString::fromStdString(parameter1_));
    parameter2Label_->setText(QString::fromStdString(parameter2_));
    passRow_.value->setText(QString::number(pass_));
    minRow_.value->setText(QString::fromStdString(formatNumber(min_)));
    maxRow_.value->setText(QString::fromStdString(formatNumber(max_)));
    passRow_.show(offersPass());
    minRow_.show(offersLimits());
    maxRow_.show(offersLimits());
}

void DefinitionInputControl::paint(QPainter& painter) {
    // The fill covers the whole view, so it has to come before the edge.
    painter.fillRect(view()->rect(), qtColour(backColor_));
    drawEdge(painter, view()->rect(), Edge::Raised);
}

void DefinitionInputControl::focusLost() {
    if (operable()) raise(onLostFocus);
}

}  // namespace velkaro::runtime
