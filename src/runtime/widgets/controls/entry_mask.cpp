// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/entry_mask.h"

#include <QKeyEvent>

#include "base/failure.h"
#include "base/panel_look.h"
#include "runtime/widgets/controls/dialog_properties.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/controls/panel_key.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

namespace {

constexpr Colour kChanged = rgb(0, 128, 0);

// A missing target and a null or empty value all show as an empty display.
std::string valueText(const host::NumericInput* input) {
    if (input == nullptr) return {};
    const Variant value = input->value();
    return value.isNull() || value.isEmpty() ? std::string() : value.toString();
}

QLabel* infoLine(QGridLayout& grid, int row, float points, const QString& style) {
    auto* line = new QLabel;
    line->setAlignment(Qt::AlignCenter);
    setDesignFont(*line, points);
    line->setStyleSheet(style);
    // Ignoring the width hint keeps a long reason or range from widening the key columns the line
    // spans.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid.addWidget(line, row, 0, 1, 3);
    return line;
}

}  // namespace

EntryMaskControl::EntryMaskControl(const ControlSetup& setup)
    : ControlImpl(setup, "MorvekEingabemaske"), designHeight_(setup.placement.height) {
    addDialogProperties(properties_, *this);
    properties_.add("Text", Kind::Text, [this] { return Variant(typed_); });
    // Reading "Bereich" or "Vorzeichen" makes the widgets if need be, since their answers are held
    // there; "Text" and "Meldung" come from members and make nothing.
    properties_.add("Bereich", Kind::Text,
                    [this] { return Variant(parts().range->text().toStdString()); });
    properties_.add("Meldung", Kind::Text, [this] { return Variant(reason_); });
    // isHidden() tells whether the key itself was hidden, so the answer also holds while the whole
    // mask is not shown.
    properties_.add("Vorzeichen", Kind::Number,
                    [this] { return Variant(!parts().signKey->isHidden()); });
}

// Makes the widgets on the first call and returns the same ones afterwards. The grid hands them to
// the view, which owns them; Parts only points to them. The size, range and typed text are applied
// at the end, because those methods act as soon as parts_ is set and need its pointers filled.
EntryMaskControl::Parts& EntryMaskControl::parts() {
    if (parts_) return *parts_;
    auto* grid = new QGridLayout(view());
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    Parts& made = parts_.emplace();
    made.display = new QLabel;
    made.display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    made.display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    made.display->setAutoFillBackground(true);
    made.display->setStyleSheet("background: white; color: black; padding: 2px 4px;");
    setDesignFont(*made.display, 16);
    made.display->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid->addWidget(made.display, 0, 0, 1, 3);
    made.range = infoLine(*grid, 1, 10, "color: black;");
    made.reasonLine = infoLine(
        *grid, 2, 10,
        "color: " + palette::colour(palette::Role::Refusal).name() + "; font-weight: bold;");

    // In reading order of the keypad: i = 4 is '5' and goes to row 3 + 4 / 3 = 4, column 4 % 3 =
    // 1.
    const char digits[] = "789456123";
    for (int i = 0; i < 9; ++i) {
        // Copied into the key's handler, which runs long after the loop has ended.
        const char digit = digits[i];
        addPanelKey(*grid, 3 + i / 3, i % 3, QString(QChar(digit)),
                    [this, digit] { type(Edit::Digit, digit); });
    }
    made.signKey =
        addPanelKey(*grid, 6, 0, QString::fromUtf8("\u00b1"), [this] { type(Edit::Sign); });
    addPanelKey(*grid, 6, 1, "0", [this] { type(Edit::Digit, '0'); });
    addPanelKey(*grid, 6, 2, QString::fromUtf8("\u2190"), [this] { type(Edit::Backspace); });
    addPanelKey(*grid, 7, 0, "C", [this] { type(Edit::Clear); });
    addPanelKey(*grid, 7, 1, "ESC", [this] { close(); });
    addPanelKey(*grid, 7, 2, "OK", [this] {
        if (take()) close();
    });
    // The sign key keeps its cell when it is not offered.
    QSizePolicy keepsCell = made.signKey->sizePolicy();
    keepsCell.setRetainSizeWhenHidden(true);
    made.signKey->setSizePolicy(keepsCell);
    // Only the key rows stretch, so extra height goes to the keys and not to the display and the
    // two lines above them.
    for (int row = 3; row <= 7; ++row) grid->setRowStretch(row, 1);
    sizeChanged();  // the texts for the size it is made with
    showRange();
    showTyped();
    return made;
}

// The factor is taken from the design height, not from the previous size, so repeated scaling does
// not add up: designed 200 high and now 300, the factor is 1.5. Without a positive design height
// the fonts stay as they are. The layout is invalidated because its cached sizes predate the new
// fonts.
void EntryMaskControl::sizeChanged() {
    if (parts_) {
        if (designHeight_ > 0) scaleDialogFonts(*view(), height_ / designHeight_);
        view()->layout()->invalidate();
    }
    placeView();  // room for its parts as they are now
}

// Setting the state it already has changes nothing, so opening an open mask keeps what is typed.
// Closing leaves the typed text and reason in place; the next opening replaces them through
// restart().
void EntryMaskControl::setAktiv(bool aktiv) {
    if (aktiv == aktiv_) return;
    aktiv_ = aktiv;
    if (aktiv_) {
        parts();
        restart();
    }
}

// Focus is taken only here and only when aktiv_ is already true, so Aktiv has to be set before the
// mask is shown for the keyboard to reach it.
void EntryMaskControl::setVisible(bool visible) {
    if (visible) parts();
    show(visible);
    if (visible && aktiv_) focus();
}

// Characters are matched by their text first, so the digits of the main keys and of the number pad
// work alike. Backspace, Delete, Enter and Escape match none of these and reach the switch. A '-'
// while the sign key is hidden ends in the default and is reported as not handled.
bool EntryMaskControl::keyPressed(const QKeyEvent& key) {
    const QString text = key.text();
    const char typed = text.size() == 1 ? text.front().toLatin1() : '\0';
    if ((typed >= '0' && typed <= '9') || typed == ',' || typed == '.') {
        type(Edit::Digit, typed);
        return true;
    }
    if (typed == '-' && !parts().signKey->isHidden()) {
        type(Edit::Sign);
        return true;
    }
    switch (key.key()) {
        case Qt::Key_Backspace:
            type(Edit::Backspace);
            return true;
        case Qt::Key_Delete:
            type(Edit::Clear);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (take()) close();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            return false;
    }
}

void EntryMaskControl::setZiel(host::NumericInput* ziel) {
    if (ziel == ziel_) return;
    ziel_ = ziel;
    restart();
}

// Drops anything typed but not yet taken, along with its reason, and reads value and limits from
// the target again.
void EntryMaskControl::restart() {
    typed_ = valueText(ziel_);
    fresh_ = true;
    reason_.clear();
    showRange();
    showTyped();
}

// Without a target both limits are empty: the range line is blank and the sign key is offered.
void EntryMaskControl::showRange() {
    if (!parts_) return;
    const std::string lower = ziel_ ? ziel_->lowerLimit() : "";
    const std::string upper = ziel_ ? ziel_->upperLimit() : "";
    parts_->range->setText(QString::fromStdString(rangeText(lower, upper)));
    parts_->signKey->setVisible(allowsNegative(lower));
}

void EntryMaskControl::showTyped() {
    if (!parts_) return;
    parts_->display->setText(QString::fromStdString(typed_));
    parts_->reasonLine->setText(QString::fromStdString(reason_));
}

// Applies one key to the typed text without checking it; that waits for take(). With "50" freshly
// shown, 7 gives "7" and then 5 gives "75". The sign key on a fresh value starts a new number with
// "-"; later it toggles the sign, "75" to "-75" and back.
void EntryMaskControl::type(Edit edit, char digit) {
    switch (edit) {
        case Edit::Digit:
            typed_ = fresh_ ? std::string(1, digit) : typed_ + digit;
            break;
        case Edit::Sign:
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
    // Every edit ends the fresh state, Backspace included: a fresh "50" becomes "5", and the next
    // digit is appended to it.
    fresh_ = false;
    reason_.clear();
    showTyped();
}

// Goes through take() like the OK key, so the same rules and events apply. A refused text stays in
// the display; when the mask is not operable, what was typed before is left alone.
bool EntryMaskControl::enter(const std::string& text) {
    if (!operable()) return false;
    typed_ = text;
    fresh_ = false;
    return take();
}

// Checks first, then writes, then signals: the colour and onEingabeAenderung follow only once
// setValue() has returned without a Failure. Without a target it returns false and gives no
// reason.
bool EntryMaskControl::take() {
    if (ziel_ == nullptr) return false;
    const EntryVerdict verdict = checkEntry(typed_, ziel_->lowerLimit(), ziel_->upperLimit());
    if (verdict.refusal != Refusal::None) {
        refuse(verdict.refusal, verdict.limit);
        return false;
    }
    try {
        ziel_->setValue(Variant(verdict.value));
    } catch (const Failure& failure) {
        refuse(Refusal::NotTaken, failure.description);
        return false;
    }
    reason_.clear();
    // The mask can stay open after enter(), so the next digit starts a new number instead of
    // extending the one just taken.
    fresh_ = true;
    showTyped();
    ziel_->setForeColor(kChanged);
    raise(onEingabeAenderung);
    return true;
}

// The detail fills "%1" of the reason: a lower limit of "10" reads "At least 10" in the fallback
// text. The typed text is kept for correction.
void EntryMaskControl::refuse(Refusal refusal, const std::string& detail) {
    const ReasonText reason = reasonText(refusal);
    reason_ = context().texts.textOr(reason.key, reason.fallback, {detail});
    showTyped();
}

// Only raises the event; aktiv_ and the visibility stay unchanged until setAktiv() and
// setVisible() are called.
void EntryMaskControl::close() {
    if (operable()) raise(onEingabefertig);
}

void EntryMaskControl::paint(QPainter& painter) {
    painter.fillRect(view()->rect(), qtColour(backColor_));
    drawEdge(painter, view()->rect(), Edge::Raised);
}

}  // namespace velkaro::runtime
