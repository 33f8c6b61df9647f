// SPDX-License-Identifier: MIT
#include "runtime/widgets/controls/definition_input.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

#include "base/panel_look.h"
#include "runtime/widgets/controls/dialog_properties.h"
#include "runtime/widgets/controls/painting.h"
#include "runtime/widgets/controls/palette.h"
#include "runtime/widgets/controls/panel_key.h"
#include "runtime/widgets/fonts/fonts.h"

namespace velkaro::runtime {

namespace {

// The room between two level keys, in pixels; a press there goes to the nearer key.
constexpr int kLevelGap = 4;

// The fill refresh() gives the key of the chosen level; the other level keys get kNeutralGrey.
constexpr Colour kActiveChoice = rgb(0, 255, 0);

// The label is made without a parent. It gets one, and with it an owner, when the grid belongs to
// a widget's layout, as the editor's grid does.
QLabel* addLabel(QGridLayout& grid, int row, int column, int columns, float points = 11) {
    auto* label = new QLabel;
    setDesignFont(*label, points);
    grid.addWidget(label, row, column, 1, columns);
    return label;
}

QString said(const TextCatalogue& texts, DefinitionText which,
             const std::vector<std::string>& values = {}) {
    return QString::fromStdString(definitionText(texts, which, values));
}

// The script name of the control that stands for the setting, and the variable it is
// bound to when it is a bound numeric input.
std::string targetName(const host::Control* ziel) {
    const ControlCore* core = coreOf(ziel);
    return core ? core->scriptName() : std::string();
}

// The cast gives nullptr for a missing target as well as for one of another kind, so both yield
// "", and refresh() then hides the variable's line.
std::string targetVariable(const host::Control* ziel) {
    const auto* input = dynamic_cast<const host::NumericInput*>(ziel);
    return input ? input->binding() : std::string();
}

}  // namespace

// The casts give the list a single element type. All four parts switch together, so a hidden row
// takes no room in the grid.
void DefinitionInputControl::LimitRow::show(bool shown) const {
    for (QWidget* part : {static_cast<QWidget*>(caption), static_cast<QWidget*>(minus),
                          static_cast<QWidget*>(field), static_cast<QWidget*>(plus)})
        part->setVisible(shown);
}

// Only the properties and listeners are set up here. The child widgets are made by parts() when
// they are first needed, and until then refresh() and showLimits() do nothing. The height of the
// placement is kept as the reference for scaling the fonts.
DefinitionInputControl::DefinitionInputControl(const ControlSetup& setup, bool passwort,
                                               bool grenzen)
    : ControlImpl(setup, "MorvekIniEingabe"),
      designHeight_(setup.placement.height),
      passwort_(passwort),
      grenzen_(grenzen) {
    // The setters of this table go through the control's own methods, so a value set by late
    // binding updates the display just as a direct call does.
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
    properties_.add("Hinweis", Kind::Text, [this] { return Variant(hinweis_); });
    // The title exists only as the label's text, so reading it builds the parts if need be. The
    // two characters removed are the isolation marks refresh() puts around the name; a script gets
    // the title without them.
    properties_.add("Titel", Kind::Text, [this] {
        return Variant(
            parts().title->text().remove(QChar(0x2068)).remove(QChar(0x2069)).toStdString());
    });
    addDialogProperties(properties_, *this);

    view()->setFocusPolicy(Qt::StrongFocus);
    // The signal reports focus changes of the whole application, so focusMoved() has to sort out
    // those that concern this editor.
    focusConnection_ =
        QObject::connect(qApp, &QApplication::focusChanged, view(),
                         [this](QWidget* from, QWidget* to) { focusMoved(from, to); });
    // Numbers are written with the help of the catalogue too, so a change of language rewrites the
    // limit fields as well as the labels.
    languageListener_ = context().texts.addListener([this] {
        refresh();
        showLimits();
    });
}

// Builds the child widgets on the first call and returns the same set afterwards. Callers that
// need a part go through here; code that must not cause the building tests parts_ instead.
DefinitionInputControl::Parts& DefinitionInputControl::parts() {
    if (parts_) return *parts_;
    // Installed on the view, the layout makes each widget added to it or to its nested layouts a
    // child of the view. Parts therefore holds plain pointers and deletes nothing.
    auto* grid = new QGridLayout(view());
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setSpacing(4);
    // parts_ is filled from here on, so the calls at the end of this method find it set. They must
    // stay at the end, since refresh() uses every pointer in it.
    Parts& made = parts_.emplace();
    made.title = addLabel(*grid, 0, 0, 4, 12);
    made.variable = addLabel(*grid, 1, 0, 4, 9);
    made.range = addLabel(*grid, 2, 0, 4);
    // With their width ignored, a long name or variable cannot force the editor to become wider.
    for (QLabel* line : {made.title, made.variable})
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    made.minRow = addLimitRow(*grid, 3);
    made.maxRow = addLimitRow(*grid, 4);
    // The level keys take a row of their own, so that six keys of a finger's width fit.
    made.levelCaption = addLabel(*grid, 5, 0, 4);
    auto* levels = new QHBoxLayout;
    levels->setSpacing(kLevelGap);
    for (std::int16_t level = 0; level <= kHighestPass; ++level) {
        auto* key = new QPushButton(QString::number(level));
        key->setCheckable(true);
        // A press on a level key leaves the focus where it was, so choosing a level does not count
        // as leaving a field.
        key->setFocusPolicy(Qt::NoFocus);
        setDesignFont(*key, 12);
        key->setMinimumSize(kSmallestKey, kSmallestKey);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A checkable button toggles itself on a click. refresh() therefore runs even when the
        // level was not taken, to set the marks by pass_ again: a second click on the chosen level
        // 2 would otherwise leave it unchecked.
        QObject::connect(key, &QPushButton::clicked, key, [this, level] {
            if (operable()) setPass(level);
            refresh();
        });
        levels->addWidget(key);
        made.levels[level] = key;
    }
    grid->addLayout(levels, 6, 0, 1, 4);
    made.hinweis = addLabel(*grid, 7, 0, 4);
    made.hinweis->setWordWrap(true);
    made.hinweis->setStyleSheet("color: " + palette::colour(palette::Role::Refusal).name() + ";");
    grid->setColumnStretch(2, 1);
    // OK and Cancel share the width equally, whatever the limit rows above give their columns.
    auto* closingKeys = new QGridLayout;
    closingKeys->setSpacing(4);
    addPanelKey(*closingKeys, 0, 0, "OK", [this] { close(); });
    // The caption is left empty because refresh() fills it in the current language.
    made.cancelKey = addPanelKey(*closingKeys, 0, 1, "", [this] { cancel(); });
    closingKeys->setColumnStretch(0, 1);
    closingKeys->setColumnStretch(1, 1);
    grid->addLayout(closingKeys, 8, 0, 1, 4);
    refresh();
    showLimits();
    sizeChanged();  // the texts for the size it is made with
    return made;
}

// The parts are built before the widget is shown, so that it already has its contents and the room
// for them when it appears. Hiding builds nothing.
void DefinitionInputControl::setVisible(bool visible) {
    if (visible) parts();
    ControlImpl::setVisible(visible);
}

// Both callbacks hold `this`, so they must end before the members go. Taking down the widgets can
// itself move the focus and would otherwise call focusMoved() on a control half destroyed.
DefinitionInputControl::~DefinitionInputControl() {
    QObject::disconnect(focusConnection_);
    context().texts.removeListener(languageListener_);
}

// One row of caption, minus key, field and plus key. The field lies in column 2, the one that
// parts() lets stretch.
DefinitionInputControl::LimitRow DefinitionInputControl::addLimitRow(QGridLayout& grid, int row) {
    LimitRow result;
    result.caption = addLabel(grid, row, 0, 1);
    result.field = new QLineEdit;
    setDesignFont(*result.field, 12);
    result.field->setAlignment(Qt::AlignRight);
    // The keys' handlers copy this pointer, as `result` is a local that is gone when they run.
    QLineEdit* field = result.field;
    result.minus = addPanelKey(grid, row, 1, "-", [this, field] { step(*field, -1); });
    grid.addWidget(field, row, 2);
    result.plus = addPanelKey(grid, row, 3, "+", [this, field] { step(*field, +1); });
    return result;
}

// Enter works like OK and Escape like Cancel. Both count as handled even when close() refuses the
// entry, so they do not go on to the container.
bool DefinitionInputControl::keyPressed(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            close();
            return true;
        case Qt::Key_Escape:
            cancel();
            return true;
        default:
            return false;
    }
}

void DefinitionInputControl::sizeChanged() {
    if (parts_) {
        // Fonts follow the height: an editor designed 3000 twips high and now 4500 gets a factor
        // of 1.5. A design height of zero gives no ratio and leaves the fonts alone.
        if (designHeight_ > 0) scaleDialogFonts(*view(), height_ / designHeight_);
        // The size hints the layout has cached belong to the old fonts; they are dropped before
        // placeView() works out the room.
        view()->layout()->invalidate();
    }
    placeView();  // room for its parts as they are now
}

void DefinitionInputControl::setMitGrenzen(bool on) {
    mitGrenzen_ = on;
    refresh();
}

// Takes the level as given; the check against kHighestPass is in enter(). A level outside the
// keys' range marks none of them.
void DefinitionInputControl::setPass(std::int16_t pass) {
    pass_ = pass;
    refresh();
}

// The new limit appears in two places: refresh() writes it into the line of current limits,
// showLimits() into the field, where it replaces what was typed.
void DefinitionInputControl::setMax(double max) {
    max_ = max;
    refresh();
    showLimits();
}

void DefinitionInputControl::setMin(double min) {
    min_ = min;
    refresh();
    showLimits();
}

// The absolute limits stand in no field, so refresh() is enough and text being typed stays. They
// bound what enter() accepts and what step() reaches.
void DefinitionInputControl::setAbsMax(double absMax) {
    absMax_ = absMax;
    refresh();
}

void DefinitionInputControl::setAbsMin(double absMin) {
    absMin_ = absMin;
    refresh();
}

// The target gives the title its name when no caption is set, and the variable line its binding.
void DefinitionInputControl::setZiel(host::Control* ziel) {
    ziel_ = ziel;
    refresh();
}

// Kept unresolved, since refresh() looks it up in the catalogue each time and so follows a change
// of language.
void DefinitionInputControl::setBezeichnung(const std::string& caption) {
    bezeichnung_ = caption;
    refresh();
}

// Receives presses that hit the editor's own surface, not a child widget, and gives those close
// beside a level key to that key. With keys at x 10 to 49 and 54 to 93, a press at 51 is 2 pixels
// from the first and 3 from the second, so the first is clicked.
void DefinitionInputControl::pressed(QPoint at) {
    QPushButton* nearest = nullptr;
    int best = 0;
    for (QPushButton* key : parts().levels) {
        const QRect rect(key->mapTo(view(), QPoint(0, 0)), key->size());
        // The row of level keys, the gaps between them included.
        if (!key->isVisible() || at.y() < rect.top() || at.y() > rect.bottom()) continue;
        // Zero when the press lies within the key's width, otherwise the number of pixels to its
        // nearer edge.
        const int distance = std::max({rect.left() - at.x(), at.x() - rect.right(), 0});
        if (nearest == nullptr || distance < best) {
            nearest = key;
            best = distance;
        }
    }
    // click() runs the same handler as a direct press, including its test of operable().
    if (nearest != nullptr && best <= kLevelGap) nearest->click();
}

// Only the change from inactive to active records the values cancel() returns to; a repeated true
// keeps the earlier record. Min, Max and Pass must therefore be set before the editor is
// activated.
void DefinitionInputControl::setAktiv(bool aktiv) {
    if (aktiv && !aktiv_) {
        parts();
        opened_ = {min_, max_, pass_};
        hinweis_.clear();
    }
    aktiv_ = aktiv;
    refresh();
    showLimits();
}

// Shows the reason and changes no value. It returns false so that enter() can pass the result
// straight on.
bool DefinitionInputControl::refuse(const std::string& reason) {
    hinweis_ = reason;
    refresh();
    return false;
}

// Checks everything before it assigns anything, so a refused entry leaves level and limits as they
// were. A limit not given keeps its present value.
bool DefinitionInputControl::enter(std::int16_t pass, std::optional<double> min,
                                   std::optional<double> max) {
    if (!operable()) return false;
    const TextCatalogue& texts = context().texts;
    if (offersPass() && (pass < 0 || pass > kHighestPass))
        return refuse(
            definitionText(texts, DefinitionText::LevelOutside, {std::to_string(kHighestPass)}));
    // While the limits are not offered, values passed for them are ignored and the present ones
    // stand.
    const double newMin = offersLimits() ? min.value_or(min_) : min_;
    const double newMax = offersLimits() ? max.value_or(max_) : max_;
    const auto written = [&texts](double value) { return writtenNumber(value, texts); };
    for (double limit : {newMin, newMax}) {
        // The bounds themselves are allowed: with a range of 0 to 100, 100 passes and 100.5 is
        // refused. The lower limit is tested first, so the hint names it when both lie outside.
        if (limit < absMin_ || limit > absMax_)
            return refuse(definitionText(texts, DefinitionText::OutsideRange,
                                         {written(limit), written(absMin_), written(absMax_)}));
    }
    // Equal limits are accepted: 20 and 20 pass, 30 and 20 do not.
    if (newMin > newMax)
        return refuse(
            definitionText(texts, DefinitionText::MinAboveMax, {written(newMin), written(newMax)}));
    hinweis_.clear();
    if (offersPass()) pass_ = pass;
    min_ = newMin;
    max_ = newMax;
    refresh();
    // Rewrites the fields from the accepted numbers, so they show them in the catalogue's
    // notation, not as typed.
    showLimits();
    return true;
}

// Unreadable text sets the hint and gives nullopt. The field keeps its text for the operator to
// correct, because refresh() does not touch the limit fields.
std::optional<double> DefinitionInputControl::fieldNumber(const QLineEdit& field) {
    const TextCatalogue& texts = context().texts;
    double value = 0;
    if (readNumber(field.text().toStdString(), texts, value)) return value;
    refuse(definitionText(texts, DefinitionText::NotANumber, {field.text().toStdString()}));
    return std::nullopt;
}

// The event is raised only when the entry has been accepted. Without limits there is nothing left
// to read, as a level key sets pass_ as soon as it is pressed. aktiv_ does not change here.
void DefinitionInputControl::close() {
    if (!operable()) return;
    if (offersLimits()) {
        // The method stops at the first field it cannot read, so the hint speaks of that one.
        const std::optional<double> min = fieldNumber(*parts().minRow.field);
        if (!min) return;
        const std::optional<double> max = fieldNumber(*parts().maxRow.field);
        if (!max || !enter(pass_, min, max)) return;
    }
    raise(onEingabeFertig);
}

// Puts back what setAktiv() recorded, the level included, since the level keys change it at once.
// It then raises the same event as close(), so a handler tells the two apart only by the values.
void DefinitionInputControl::cancel() {
    if (!operable()) return;
    min_ = opened_.min;
    max_ = opened_.max;
    pass_ = opened_.pass;
    hinweis_.clear();
    refresh();
    showLimits();
    raise(onEingabeFertig);
}

// Changes only the text in the field; min_ and max_ follow when close() accepts it. Text that is
// not a number is left as it is.
void DefinitionInputControl::step(QLineEdit& field, int by) {
    if (!operable()) return;
    const TextCatalogue& texts = context().texts;
    double value = 0;
    if (!readNumber(field.text().toStdString(), texts, value)) return;
    // With an upper bound of 100, a step up from 99.5 gives 100. std::clamp requires that the
    // lower bound not exceed the upper, hence the std::max for the case that absMax_ lies below
    // absMin_.
    field.setText(QString::fromStdString(
        writtenNumber(std::clamp(value + by, absMin_, std::max(absMin_, absMax_)), texts)));
}

void DefinitionInputControl::focusMoved(QWidget* from, QWidget* to) {
    // The editor's own view reports its focus through focusLost(); this catches the focus
    // leaving one of its fields for a place outside the editor.
    QWidget* editor = view();
    // The view itself does not count as a field, or its loss of focus would be raised here and
    // again by focusLost().
    const bool fromField = from && from != editor && editor->isAncestorOf(from);
    // No new focus widget counts as outside, while a move to another field or to the editor's own
    // view does not.
    const bool toOutside = !to || (to != editor && !editor->isAncestorOf(to));
    if (fromField && toOutside && operable()) raise(onLostFocus);
}

// Brings every part in line with the members, except the text of the limit fields, which
// showLimits() writes. Setters may call it before the parts exist; parts() catches up at its end.
void DefinitionInputControl::refresh() {
    if (!parts_) return;
    const Parts& shown = *parts_;
    const TextCatalogue& texts = context().texts;
    // The name is a script name in Latin letters: isolated, it reads whole in a
    // right-to-left title too.
    std::string name = texts.resolve(bezeichnung_);
    // A caption that resolves to nothing, or still begins with '@', gives way to the script name
    // of the target.
    if (name.empty() || name.starts_with('@')) name = targetName(ziel_);
    shown.title->setText(said(texts, DefinitionText::Title, {"\u2068" + name + "\u2069"}));
    shown.variable->setText(QString::fromStdString(targetVariable(ziel_)));
    shown.variable->setVisible(!targetVariable(ziel_).empty());
    // With the limits offered, the range they may take; otherwise the limits as they stand.
    if (offersLimits())
        shown.range->setText(said(texts, DefinitionText::Range,
                                  {writtenNumber(absMin_, texts), writtenNumber(absMax_, texts)}));
    else
        shown.range->setText(said(texts, DefinitionText::CurrentLimits,
                                  {writtenNumber(min_, texts), writtenNumber(max_, texts)}));
    shown.minRow.caption->setText(said(texts, DefinitionText::LowerLimit));
    shown.maxRow.caption->setText(said(texts, DefinitionText::UpperLimit));
    shown.levelCaption->setText(said(texts, DefinitionText::AccessLevel));
    for (std::int16_t level = 0; level <= kHighestPass; ++level) {
        // The chosen level is marked as an active choice is on the panel.
        QPushButton* key = shown.levels[level];
        // setChecked() does not emit clicked(), so the keys' handler does not run again from here.
        key->setChecked(level == pass_);
        QPalette palette = key->palette();
        palette.setColor(QPalette::Button, qtColour(level == pass_ ? kActiveChoice : kNeutralGrey));
        key->setPalette(palette);
    }
    shown.hinweis->setText(QString::fromStdString(hinweis_));
    shown.cancelKey->setText(said(texts, DefinitionText::Cancel));
    shown.minRow.show(offersLimits());
    shown.maxRow.show(offersLimits());
    shown.levelCaption->setVisible(offersPass());
    for (QPushButton* key : shown.levels) key->setVisible(offersPass());
}

// Kept apart from refresh() so that a refused entry or a newly chosen level does not wipe out
// numbers being typed.
void DefinitionInputControl::showLimits() {
    if (!parts_) return;
    const TextCatalogue& texts = context().texts;
    parts_->minRow.field->setText(QString::fromStdString(writtenNumber(min_, texts)));
    parts_->maxRow.field->setText(QString::fromStdString(writtenNumber(max_, texts)));
}

// The view also loses the focus when one of its own fields takes it; the operator is then still in
// the editor and no event is raised.
void DefinitionInputControl::focusLost() {
    const QWidget* now = QApplication::focusWidget();
    if (now && view()->isAncestorOf(now)) return;
    if (operable()) raise(onLostFocus);
}

// Draws only the ground and the raised edge; the labels, fields and keys are child widgets and
// paint themselves on top.
void DefinitionInputControl::paint(QPainter& painter) {
    painter.fillRect(view()->rect(), qtColour(backColor_));
    drawEdge(painter, view()->rect(), Edge::Raised);
}

}  // namespace velkaro::runtime
