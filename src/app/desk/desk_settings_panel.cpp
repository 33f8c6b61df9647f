// SPDX-License-Identifier: MIT
#include "app/desk/desk_settings_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "base/failure.h"
#include "flags/flag_numbers.h"
#include "runtime/widgets/controls/palette.h"
#include "storage/language_catalogue.h"

namespace velkaro::app {

namespace {

// Builds one row for each setting: a caption, an editor and a mark that says what must happen
// before the page reads the change. A user's input runs from the editor's commit into write(),
// which stores it and sets the mark, or shows the refusal and puts the old value back. Values come
// the other way through each editor's `show`, called by the variable's subscription or after the
// page was created or shown. `show` blocks the widget's signals, which keeps the two directions
// from feeding each other.
constexpr int kHighestLevel = 5;
constexpr int kHighestMachine = 999;
constexpr std::int16_t kJumpToFaults = 1;
constexpr std::int16_t kJumpToWarnings = 2;

using Commit = std::function<void(const Variant&)>;

// What a row needs of its editor, whatever widget is behind it. `show` displays a value without
// committing it; `offerLanguages` is empty except for the language choice.
struct Editor {
    QWidget* widget;
    std::function<void(const Variant&)> show;
    std::function<void()> offerLanguages;
};

Editor spinBox(int highest, QWidget* parent, Commit commit) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, highest);
    // Commits on every change of the number, not only when the field is left. The cast loses
    // nothing, as both ranges used here end far below 32767.
    QObject::connect(box, &QSpinBox::valueChanged, box, [commit = std::move(commit)](int value) {
        commit(static_cast<std::int16_t>(value));
    });
    return {box, [box](const Variant& value) {
                // Without the blocker a value coming from the variable would be committed back as
                // if the user had chosen it. The box also clamps what it shows: a machine number
                // of 1200 appears as 999, and that must not be written.
                const QSignalBlocker silent(box);
                box->setValue(value.toInteger());
            }};
}

Editor widthChoice(QWidget* parent, Commit commit) {
    auto* box = new QComboBox(parent);
    box->addItems({"800", "1024", "1280"});
    // `activated` reports only the user's choice, also when the same entry is picked again;
    // write() drops an unchanged value.
    QObject::connect(box, &QComboBox::activated, box, [box, commit = std::move(commit)](int index) {
        commit(static_cast<std::int16_t>(box->itemText(index).toInt()));
    });
    return {box, [box](const Variant& value) {
                const QSignalBlocker silent(box);
                const QString text = QString::number(value.toInteger());
                // A width outside the list, say 1152, is added, since a box that is not editable
                // can select only entries it has. It stays on offer afterwards.
                if (box->findText(text) < 0) box->addItem(text);
                box->setCurrentText(text);
            }};
}

Editor checkBox(const QString& caption, QWidget* parent, Commit commit) {
    auto* box = new QCheckBox(caption, parent);
    QObject::connect(box, &QCheckBox::toggled, box,
                     [commit = std::move(commit)](bool on) { commit(on); });
    return {box, [box](const Variant& value) {
                const QSignalBlocker silent(box);
                box->setChecked(value.toBoolean());
            }};
}

// A locale number, typed or chosen from the languages the page read at its creation, each
// offered with its name in the current language ("1031 Deutsch").
Editor languageChoice(const runtime::TextCatalogue& texts, QWidget* parent, Commit commit) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // One to five digits, optionally followed by a space and any text, so both "1031" and "1031
    // Deutsch" are accepted.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(R"(\d{1,5}(\s.*)?)"), box));
    // Takes the number before the first space. The pattern lets five digits through, but a process
    // variable's integer has 16 bits: 40000 would wrap to -25536, so anything above 32767 is not
    // committed.
    auto chosen = [box, commit = std::move(commit)] {
        const int lcid = box->currentText().section(' ', 0, 0).toInt();
        if (lcid <= std::numeric_limits<std::int16_t>::max())
            commit(static_cast<std::int16_t>(lcid));
    };
    QObject::connect(box, &QComboBox::activated, box, chosen);
    // Catches typed numbers when Enter is pressed or the field is left. After a pick from the list
    // this may come as a second commit of the same number, which write() ignores.
    QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, box, chosen);
    auto show = [box](const Variant& value) {
        const QSignalBlocker silent(box);
        // Looks for the number stored with each entry, as the entry's text also holds the name. A
        // language not on offer is shown as its bare number.
        const int offered = box->findData(value.toInteger());
        if (offered >= 0)
            box->setCurrentIndex(offered);
        else
            box->setCurrentText(QString::number(value.toInteger()));
    };
    // Refills the list while keeping the number shown. The number has to be read first, because
    // clearing the box empties its text as well. `texts` is held by reference and must outlive the
    // editor.
    auto offer = [box, &texts] {
        const QSignalBlocker silent(box);
        const int current = box->currentText().section(' ', 0, 0).toInt();
        box->clear();
        // The catalogue counts from 1. An entry whose name has no text is offered with its number
        // alone.
        for (int i = 1; i <= LanguageCatalogue.Count; ++i) {
            const auto& language = LanguageCatalogue(i);
            const std::string name = texts.textOr(SprachTextSchluessel(language.Flag), "");
            box->addItem(QString::number(language.LCID) + " " + QString::fromStdString(name),
                         language.LCID);
        }
        const int offered = box->findData(current);
        if (offered >= 0)
            box->setCurrentIndex(offered);
        else
            box->setCurrentText(QString::number(current));
    };
    return {box, show, offer};
}

Editor jumpBits(QWidget* parent, Commit commit) {
    auto* bits = new QWidget(parent);
    auto* layout = new QHBoxLayout(bits);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* faults = new QCheckBox(QObject::tr("faults"), bits);
    auto* warnings = new QCheckBox(QObject::tr("warnings"), bits);
    layout->addWidget(faults);
    layout->addWidget(warnings);
    // Either box commits the whole value: faults alone give 1, warnings alone 2, both together 3.
    auto changed = [faults, warnings, commit = std::move(commit)] {
        commit(static_cast<std::int16_t>((faults->isChecked() ? kJumpToFaults : 0) |
                                         (warnings->isChecked() ? kJumpToWarnings : 0)));
    };
    QObject::connect(faults, &QCheckBox::toggled, bits, changed);
    QObject::connect(warnings, &QCheckBox::toggled, bits, changed);
    return {bits, [faults, warnings](const Variant& value) {
                // Converted before either box is touched, so a value that does not convert leaves
                // both as they were.
                const std::int16_t v = value.toInteger();
                // Both boxes are silenced together. Going from 1 to 2 would otherwise commit the 0
                // that lies between the two calls.
                const QSignalBlocker silentFaults(faults), silentWarnings(warnings);
                faults->setChecked((v & kJumpToFaults) != 0);
                warnings->setChecked((v & kJumpToWarnings) != 0);
            }};
}

// The switch has no default, so a compiler that warns of unhandled enumerators points here when a
// kind of editor is added.
Editor makeEditor(DeskEditor kind, const runtime::TextCatalogue& texts, QWidget* parent,
                  Commit commit) {
    switch (kind) {
        case DeskEditor::Level:
            return spinBox(kHighestLevel, parent, std::move(commit));
        case DeskEditor::Number:
            return spinBox(kHighestMachine, parent, std::move(commit));
        case DeskEditor::Width:
            return widthChoice(parent, std::move(commit));
        case DeskEditor::Switch:
            return checkBox(QObject::tr("on"), parent, std::move(commit));
        case DeskEditor::Language:
            return languageChoice(texts, parent, std::move(commit));
        case DeskEditor::JumpBits:
            return jumpBits(parent, std::move(commit));
    }
    return {};
}

QString whenRead(ReadAt at) {
    return at == ReadAt::Creation ? QObject::tr("read when the page is created")
                                  : QObject::tr("read each time the page is shown");
}

}  // namespace

// Subscribes only after all rows stand, and fills the editors last, through the same pageCreated()
// that serves a later creation.
DeskSettingsPanel::DeskSettingsPanel(runtime::Environment& environment,
                                     std::function<void()> createAgain,
                                     std::function<void()> showAgain, QWidget* parent)
    : QGroupBox(tr("What the page reads"), parent), environment_(environment) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const std::span<const DeskSetting> settings = deskSettings();
    rows_.reserve(settings.size());
    for (const DeskSetting& setting : settings) {
        // The editor is made before its row exists, so its commit keeps the index and looks the
        // row up when a change comes. Rows must therefore never be reordered or removed.
        const int index = static_cast<int>(rows_.size());
        auto* label = new QLabel(QString::fromUtf8(setting.label), this);
        label->setToolTip(QString("%1 (%2), %3")
                              .arg(setting.name, typeName(setting.type), whenRead(setting.readAt)));
        Editor editor = makeEditor(setting.editor, environment_.texts(), this,
                                   [this, index](const Variant& value) {
                                       write(rows_[static_cast<std::size_t>(index)], value);
                                   });
        auto* waiting = new QLabel(this);
        QPalette orange = waiting->palette();
        orange.setColor(QPalette::WindowText,
                        runtime::palette::colour(runtime::palette::Role::Reminder));
        waiting->setPalette(orange);
        grid->addWidget(label, index, 0);
        grid->addWidget(editor.widget, index, 1);
        grid->addWidget(waiting, index, 2);
        rows_.push_back(
            {&setting, std::move(editor.show), std::move(editor.offerLanguages), waiting});
    }
    grid->setColumnStretch(1, 1);
    // Keeps room for the mark, so the editors do not change width when it comes and goes.
    grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(tr("create again")));

    auto* keys = new QHBoxLayout;
    auto* create = new QPushButton(tr("Create again"), this);
    create->setToolTip(tr("The host terminates the page and creates it anew"));
    connect(create, &QPushButton::clicked, this, [this, createAgain = std::move(createAgain)] {
        // The page must exist anew before the rows are refreshed: the languages on offer are those
        // it read at its creation.
        createAgain();
        pageCreated();
    });
    auto* show = new QPushButton(tr("Show again"), this);
    show->setToolTip(tr("The host hides the page and shows it"));
    connect(show, &QPushButton::clicked, this, [this, showAgain = std::move(showAgain)] {
        showAgain();
        pageShown();
    });
    keys->addWidget(create);
    keys->addWidget(show);
    layout->addLayout(keys);
    refusal_ = new QLabel(this);
    refusal_->setWordWrap(true);
    refusal_->hide();
    layout->addWidget(refusal_);

    for (Row& row : rows_) {
        // Access protection is no process variable and has nothing to subscribe to; its row is
        // refreshed by pageCreated(), pageShown() and a refused write.
        if (std::string_view(row.setting->name) != kAccessProtection) {
            // Holds a copy of `show`, not the row, so the callback depends only on the editor's
            // widgets.
            row.subscription = environment_.variables().subscribe(
                row.setting->name, [show = row.show](const Variant& value) {
                    try {
                        show(value);
                    } catch (const Failure&) {
                        // A value of no fitting type leaves the editor as it was.
                    }
                });
        }
    }
    pageCreated();
}

// The callbacks reach into the editors, which the base class deletes after this body, so they have
// to be withdrawn first. A subscription of 0 means the row has none.
DeskSettingsPanel::~DeskSettingsPanel() {
    for (const Row& row : rows_) {
        if (row.subscription != 0) environment_.variables().unsubscribe(row.subscription);
    }
}

void DeskSettingsPanel::pageCreated() {
    for (Row& row : rows_) {
        // Languages come before the value, so that showValue() finds the entry with the name for
        // its number.
        if (row.offerLanguages) row.offerLanguages();
        setWaiting(row, false);
        showValue(row);
    }
}

void DeskSettingsPanel::pageShown() {
    for (Row& row : rows_) {
        // Showing the page does not make it read the creation settings, so their marks stay until
        // it is created again.
        if (row.setting->readAt == ReadAt::Showing) setWaiting(row, false);
        showValue(row);
    }
}

// Takes the same path as a user's input, including the refusal and the mark. An unknown name
// throws from rowIndex().
void DeskSettingsPanel::choose(const char* name, const Variant& value) {
    write(rows_[rowIndex(name)], value);
}

QString DeskSettingsPanel::waitingText(const char* name) const {
    return rows_[rowIndex(name)].waiting->text();
}

QString DeskSettingsPanel::refusal() const {
    // Asks whether the label itself was hidden, not whether it is on screen, so a refusal is found
    // even while the dock is not shown.
    return refusal_->isHidden() ? QString() : refusal_->text();
}

void DeskSettingsPanel::write(Row& row, const Variant& value) {
    try {
        try {
            // An equal value ends here without a write, so it sets no mark: the page would have
            // nothing new to read. The inner try keeps a failed read from being reported as a
            // refused write.
            if (readDeskSetting(environment_, *row.setting) == value) return;
        } catch (const Failure&) {
            // Never written, or unreadable: the write decides.
        }
        // Throws before the two lines below it, so a refused write leaves the row's mark as it
        // was.
        writeDeskSetting(environment_, *row.setting, value);
        refusal_->hide();
        setWaiting(row, true);
    } catch (const Failure& failure) {
        refusal_->setText(tr("%1 not written: %2")
                              .arg(QString::fromUtf8(row.setting->label),
                                   QString::fromStdString(failure.description)));
        refusal_->show();
        // Puts the editor back to the value still in force, as it already shows the refused one.
        showValue(row);
    }
}

void DeskSettingsPanel::showValue(Row& row) {
    try {
        row.show(readDeskSetting(environment_, *row.setting));
    } catch (const Failure&) {
        // Not readable now: the editor keeps what it shows.
    }
}

void DeskSettingsPanel::setWaiting(Row& row, bool waiting) {
    // The mark names the key to press, which depends on when the page reads the setting.
    const QString text =
        row.setting->readAt == ReadAt::Creation ? tr("create again") : tr("show again");
    row.waiting->setText(waiting ? text : QString());
}

// Compares the text of the names; one that is not in the table is a caller's mistake and throws
// instead of yielding an index.
std::size_t DeskSettingsPanel::rowIndex(const char* name) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (std::string_view(rows_[i].setting->name) == name) return i;
    }
    throw std::invalid_argument(std::string("no desk setting ") + name);
}

}  // namespace velkaro::app
