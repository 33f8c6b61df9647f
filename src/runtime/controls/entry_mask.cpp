/*
 * Runs an on-screen keypad whose edits go straight to a target input. Each key changes the typed
 * text in type(), which shows it and passes it to offer(); that checks the target's limits, writes
 * the value, marks the target and raises the change event. The typed text is kept apart from the
 * target's value, so a refused intermediate text stays on the display for further typing. Opening
 * the mask or changing its target goes through restart(), which reloads the text without writing
 * anything.
 */
#include "runtime/controls/entry_mask.h"

#include <cmath>

#include "base/failure.h"
#include "base/panel_look.h"
#include "runtime/controls/dialog_properties.h"
#include "runtime/controls/painting.h"
#include "runtime/controls/panel_key.h"
#include "runtime/fonts/fonts.h"

namespace velkaro::runtime {

namespace {

constexpr Colour kChanged = rgb(0, 128, 0);

// A typed number as the value type a script would give it: Integer when it is whole and
// fits 16 bits, Long when it fits 32 bits, Double otherwise.
Variant numberValue(double number) {
    // 5 becomes an Integer, 40000 a Long, and 2.5 or 3000000000 stays a Double. The range tests
    // must come before the casts, since converting a double that does not fit the integer type is
    // undefined.
    if (number == std::floor(number)) {
        if (number >= INT16_MIN && number <= INT16_MAX)
            return Variant(static_cast<std::int16_t>(number));
        if (number >= INT32_MIN && number <= INT32_MAX)
            return Variant(static_cast<std::int32_t>(number));
    }
    return Variant(number);
}

enum class Bound { Lower, Upper };

// Both comparisons include the edge, so a lower limit of 10 accepts 10 itself.
bool within(double value, const std::string& limit, Bound bound) {
    double edge = 0;
    if (!parseNumber(limit, edge)) return true;
    return bound == Bound::Lower ? value >= edge : value <= edge;
}

std::string valueText(const host::NumericInput* input) {
    if (input == nullptr) return {};
    const Variant value = input->value();
    return value.isNull() ? std::string() : value.toString();
}

}  // namespace

EntryMaskControl::EntryMaskControl(const ControlSetup& setup)
    : ControlImpl(setup, "MorvekEingabemaske") {
    addDialogProperties(properties_, *this);
    properties_.add("Text", [this] { return Variant(typed_); });

    auto* grid = new QGridLayout(view());
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    // Created without a parent; adding it to the view's layout makes the view its Qt parent, which
    // then deletes it.
    display_ = new QLabel;
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    display_->setAutoFillBackground(true);
    display_->setStyleSheet("background: white; color: black;");
    display_->setFont(qtFont(host::Font{kPanelFont, 16}));
    grid->addWidget(display_, 0, 0, 1, 3);
    const char digits[] = "789456123";
    for (int i = 0; i < 9; ++i) {
        // The index gives both key and cell: i = 4 is the digit 5 in row 2, column 1. The digit is
        // copied into a local so that each key's handler captures its own value.
        const char digit = digits[i];
        addPanelKey(*grid, 1 + i / 3, i % 3, QString(QChar(digit)),
                    [this, digit] { type(Edit::Digit, digit); });
    }
    addPanelKey(*grid, 4, 0, "-", [this] { type(Edit::Minus); });
    addPanelKey(*grid, 4, 1, "0", [this] { type(Edit::Digit, '0'); });
    addPanelKey(*grid, 4, 2, "C", [this] { type(Edit::Clear); });
    addPanelKey(*grid, 5, 0, QString::fromUtf8("\u2190"), [this] { type(Edit::Backspace); });
    addPanelKey(
        *grid, 5, 1, "OK", [this] { close(); }, 2);
    for (int row = 1; row <= 5; ++row) grid->setRowStretch(row, 1);
    grid->setRowStretch(0, 1);
}

// Only the change to true reloads the text. Setting true again while the mask is open therefore
// does not discard what has been typed.
void EntryMaskControl::setAktiv(bool aktiv) {
    if (aktiv == aktiv_) return;
    aktiv_ = aktiv;
    if (aktiv_) restart();
}

void EntryMaskControl::setZiel(host::NumericInput* ziel) {
    if (ziel == ziel_) return;
    ziel_ = ziel;
    restart();
}

void EntryMaskControl::restart() {
    typed_ = valueText(ziel_);
    fresh_ = true;
    showTyped();
}

void EntryMaskControl::showTyped() {
    display_->setText(QString::fromStdString(typed_));
}

// With 12 freshly loaded, the keys 5 and 3 give "5" and then "53", and minus then toggles between
// "-53" and "53". Backspace ignores fresh_ and shortens the loaded text, so 12 becomes "1".
void EntryMaskControl::type(Edit edit, char digit) {
    switch (edit) {
        case Edit::Digit:
            typed_ = fresh_ ? std::string(1, digit) : typed_ + digit;
            break;
        case Edit::Minus:
            if (fresh_)
                typed_.assign(1, '-');
            else if (!typed_.empty() && typed_.front() == '-')
                typed_.erase(0, 1);
            else
                typed_.insert(0, 1, '-');
            break;
        case Edit::Clear:
            typed_.clear();
            break;
        case Edit::Backspace:
            if (!typed_.empty()) typed_.pop_back();
            break;
    }
    fresh_ = false;
    showTyped();
    offer();
}

bool EntryMaskControl::enter(const std::string& text) {
    // Tested before typed_ is touched, so a mask that cannot be operated keeps its text and
    // display.
    if (!operable()) return false;
    typed_ = text;
    fresh_ = false;
    showTyped();
    return offer();
}

// A refusal leaves typed_ alone, which lets a number pass through values outside the limits: with
// limits 10 to 99 the key 4 is refused, and a following 2 makes 42, which is accepted.
bool EntryMaskControl::offer() {
    double number = 0;
    if (ziel_ == nullptr || !parseNumber(typed_, number)) return false;
    if (!within(number, ziel_->lowerLimit(), Bound::Lower) ||
        !within(number, ziel_->upperLimit(), Bound::Upper))
        return false;
    try {
        // The value is written before the colour and the event, so a Failure thrown here skips
        // both, and a handler of the event runs after the target was set.
        ziel_->setValue(numberValue(number));
    } catch (const Failure&) {
        return false;
    }
    ziel_->setForeColor(kChanged);
    raise(onEingabeAenderung);
    return true;
}

void EntryMaskControl::close() {
    if (operable()) raise(onEingabefertig);
}

void EntryMaskControl::paint(QPainter& painter) {
    painter.fillRect(view()->rect(), qtColour(backColor_));
    drawEdge(painter, view()->rect(), Edge::Raised);
}

}  // namespace velkaro::runtime
