// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/numeric_input.h"

#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

// Shows a value as text in a sunken field and keeps it in step with a process variable. When
// bound, a value set here goes only to the variable store, and the subscription brings it back
// through follow, the one place that changes the shown value after construction. When unbound,
// setValue calls follow directly. A press is passed on as an event with the control's index.
NumericInputControl::NumericInputControl(const ControlSetup& setup, const std::string& binding)
    : ControlImpl(setup, "VWSVarIn"), binding_(binding), index_(setup.placement.index) {
    backColor_ = rgb(255, 255, 255);
    addFontProperties();
    properties_.add(
        "Value", Kind::Variant, [this] { return value_; },
        [this](const Variant& v) { setValue(v); });
    properties_.add(
        "Min", Kind::Text, [this] { return Variant(lowerLimit_); },
        [this](const Variant& v) { setLowerLimit(v.toString()); });
    properties_.add(
        "Max", Kind::Text, [this] { return Variant(upperLimit_); },
        [this](const Variant& v) { setUpperLimit(v.toString()); });
    properties_.add("Text", Kind::Text, [this] { return Variant(shownText()); });
    if (binding_.empty()) return;
    VariableStore& variables = context().variables;
    if (variables.contains(binding_)) value_ = variables.read(binding_);
    // The subscription is taken even when the variable does not exist yet; the value then stays
    // empty until a write arrives.
    subscription_ = variables.subscribe(binding_, [this](const Variant& v) { follow(v); });
}

NumericInputControl::~NumericInputControl() {
    // 0 means that no subscription was taken, as for an unbound input.
    if (subscription_ != 0) context().variables.unsubscribe(subscription_);
}

void NumericInputControl::setValue(const Variant& value) {
    if (!binding_.empty()) {
        context().variables.write(binding_, value);
        // value_ is left alone here, so the field does not show a value the store has not
        // reported.
        return;
    }
    follow(value);
}

void NumericInputControl::follow(const Variant& value) {
    if (value == value_) return;
    value_ = value;
    repaint();
}

void NumericInputControl::setMinimumDigits(int digits) {
    if (digits == minimumDigits_) return;
    minimumDigits_ = digits;
    repaint();
}

std::string NumericInputControl::shownText() const {
    if (value_.isNull()) return std::string();
    std::string text = value_.toString();
    // Only a whole number, a sign and digits, gets zeros in front of its digits.
    const std::size_t digitsFrom = text.starts_with('-') ? 1 : 0;
    const std::size_t digits = text.size() - digitsFrom;
    const bool whole =
        digits > 0 && text.find_first_not_of("0123456789", digitsFrom) == std::string::npos;
    // With three minimum digits, "-7" becomes "-007" and "1234" stays as it is; "1.5" is not whole
    // and gets no zeros. The sign does not count as a digit.
    if (whole && digits < static_cast<std::size_t>(minimumDigits_))
        text.insert(digitsFrom, minimumDigits_ - digits, '0');
    return text;
}

void NumericInputControl::paint(QPainter& painter) {
    const QRect area = view()->rect();
    painter.fillRect(area, qtColour(backColor_));
    drawEdge(painter, area, Edge::Sunken);
    painter.setFont(qtFont(font_));
    drawLegibleText(painter, area.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                    QString::fromStdString(shownText()), qtColour(foreColor_),
                    qtColour(backColor_));
}

void NumericInputControl::pressed(QPoint) {
    raise(onMouseDown, index_);
}

}  // namespace velkaro::runtime
