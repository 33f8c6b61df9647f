// SPDX-License-Identifier: MIT
#include "runtime/widgets/login_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <utility>

#include "runtime/access/access_texts.h"
#include "runtime/widgets/controls/palette.h"

namespace velkaro::runtime {

namespace {

using access::AccessText;

// The keypad's rows; the shift key begins the last one and the backspace ends the third.
constexpr const char* kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
// Sizes at the design scale; the layout passes each through scaled() before use.
constexpr int kKeyGap = 4;
constexpr int kListWidth = 200;
constexpr int kActionWidth = 120;

QString said(const TextCatalogue& texts, AccessText which,
             const std::vector<std::string>& values = {}) {
    return QString::fromStdString(access::accessText(texts, which, values));
}

}  // namespace

// The widgets are built first, the signals that call refresh() are connected next, and refresh()
// runs near the end. That order matters because refresh() reads status_, users_, secret_,
// message_, ok_ and keypad_, so all of them must exist before anything can trigger it.
LoginView::LoginView(QWidget& page, access::AccessControl& access, const TextCatalogue& texts)
    : PageOverlay(page, said(texts, AccessText::Title)), access_(access), texts_(texts) {
    status_ = new QLabel(this);
    status_->setAlignment(Qt::AlignCenter);
    content().addWidget(status_);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(said(texts, AccessText::User), this));
    users_ = new QListWidget(this);
    users_->setFixedWidth(scaled(kListWidth));
    users_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    users_->setFocusPolicy(Qt::NoFocus);
    users_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Kept as an optional because the message line below tells a list that could not be read (no
    // value) from one that is empty. Here both simply leave the list without rows.
    const std::optional<std::vector<std::string>> names = access_.userNames();
    for (const std::string& name : names.value_or(std::vector<std::string>{})) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), users_);
        item->setSizeHint(QSize(0, scaled(kKeySize)));
    }
    // A sole user needs no choosing. The row is set before currentRowChanged is connected, so
    // refresh() does not run here while ok_ is still unset; the call at the end of the constructor
    // enables OK.
    if (users_->count() == 1) users_->setCurrentRow(0);
    left->addWidget(users_, 1);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(said(texts, AccessText::Secret), this));
    secret_ = new QLineEdit(this);
    secret_->setEchoMode(QLineEdit::Password);
    secret_->setMaxLength(64);
    secret_->setMinimumHeight(scaled(kKeySize) - 8);
    // What the keypad types, so that a keyboard types no secret the keypad could not.
    secret_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9A-Za-z]*"), secret_));
    // Enter obeys the same conditions as the OK key: with no user chosen, or during a wait, it
    // does nothing. The lambda reads ok_ when Enter is pressed, so it may be connected before that
    // key is made.
    connect(secret_, &QLineEdit::returnPressed, this, [this] {
        if (ok_->isEnabled()) ok_->click();
    });
    right->addWidget(secret_);
    auto* keypad = new QGridLayout;
    keypad->setSpacing(scaled(kKeyGap));
    addKeypad(*keypad);
    right->addLayout(keypad);
    columns->addLayout(right);
    content().addLayout(columns);

    message_ = new QLabel(this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    QPalette refusal = message_->palette();
    refusal.setColor(QPalette::WindowText, palette::colour(palette::Role::Refusal));
    message_->setPalette(refusal);
    QFont bold = message_->font();
    bold.setBold(true);
    message_->setFont(bold);
    content().addWidget(message_);

    auto* actions = new QHBoxLayout;
    ok_ = key(said(texts, AccessText::Ok));
    QPushButton* cancel = key(said(texts, AccessText::Cancel));
    QPushButton* logout = key(said(texts, AccessText::Logout));
    for (QPushButton* action : {ok_, cancel, logout}) action->setMinimumWidth(scaled(kActionWidth));
    connect(ok_, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* chosen = users_->currentItem();
        submit(chosen ? chosen->text().toStdString() : std::string(),
               secret_->text().toStdString());
    });
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(logout, &QPushButton::clicked, this, [this] { logOut(); });
    connect(users_, &QListWidget::currentRowChanged, this, [this] { refresh(); });
    // A keyboard types the secret whatever was touched last.
    connect(users_, &QListWidget::itemPressed, this, [this] { secret_->setFocus(); });
    actions->addWidget(logout);
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(ok_);
    content().addLayout(actions);

    // Only a View change redraws here. The callback holds this view, so the destructor has to
    // remove it.
    listener_ = access_.addListener([this](access::AccessControl::Change change) {
        if (change == access::AccessControl::Change::View) refresh();
    });
    // At most one of these reasons is said, the machine's level first. The refresh() that follows
    // leaves the text standing unless a wait is running, whose countdown then replaces it.
    if (access_.settings().source == access::LevelSource::Machine) {
        say(access::accessText(texts, AccessText::SetOnMachine));
    } else if (!names) {
        say(access::accessText(texts, AccessText::UsersUnusable));
    } else if (names->empty()) {
        say(access::accessText(texts, AccessText::NoUsers));
    }
    refresh();
    present(secret_);
}

LoginView::~LoginView() {
    // The access control outlives the view, so a listener left behind would call into a destroyed
    // object.
    access_.removeListener(listener_);
}

// Lays the keys out in a grid, one row for each string of kRows. Each character key goes into
// keypad_, which serves both the shift key's relabelling and refresh()'s enabling.
void LoginView::addKeypad(QGridLayout& keypad) {
    int row = 0;
    for (const char* letters : kRows) {
        // The last row begins with the shift key, so its letters start one column on.
        const int first = row == 3 ? 1 : 0;
        // In the last row first is 1, so z lands in column 1 and m in column 7, leaving column 0
        // to the shift key.
        for (int column = 0; letters[column] != '\0'; ++column) {
            const QString letter = QChar(letters[column]);
            QPushButton* k = padKey(letter);
            connect(k, &QPushButton::clicked, this, [this, letter] { type(letter); });
            keypad.addWidget(k, row, first + column);
            keypad_.push_back(k);
        }
        ++row;
    }
    QPushButton* backspace = padKey(QStringLiteral("⌫"));
    connect(backspace, &QPushButton::clicked, this, [this] { secret_->backspace(); });
    // The third row has nine letters in columns 0 to 8, so column 9 is free.
    keypad.addWidget(backspace, 2, 9);
    shift_ = padKey(QStringLiteral("⇧"));
    shift_->setCheckable(true);
    // Only the faces change here; type() decides the case of what is entered. Digits, the
    // backspace and the shift key are no letters and keep their faces.
    connect(shift_, &QPushButton::toggled, this, [this](bool capitals) {
        for (QPushButton* k : keypad_) {
            const QString face = k->text();
            if (face.front().isLetter()) k->setText(capitals ? face.toUpper() : face.toLower());
        }
    });
    keypad.addWidget(shift_, 3, 0);
    // Added after the character keys so that refresh() enables and disables these two with the
    // rest.
    keypad_.push_back(backspace);
    keypad_.push_back(shift_);
}

QPushButton* LoginView::padKey(const QString& face) {
    QPushButton* k = key(face);
    k->setFixedSize(scaled(kKeySize), scaled(kKeySize));
    return k;
}

// The letter comes in as kRows has it, in lower case, whatever the key's face shows. insert() puts
// it at the cursor, replaces a selection and keeps to the validator.
void LoginView::type(const QString& letter) {
    const QString typed = shift_->isChecked() ? letter.toUpper() : letter;
    secret_->insert(typed);
    // A capital for one letter, as a phone's keypad gives it.
    shift_->setChecked(false);
}

// The name and secret go to submit() as given, not read back from the widgets, so a name the list
// lacks still reaches the login while the selection stays as it was.
void LoginView::attempt(const std::string& name, const std::string& secret) {
    const QList<QListWidgetItem*> found =
        users_->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) users_->setCurrentItem(found.front());
    secret_->setText(QString::fromStdString(secret));
    submit(name, secret);
}

void LoginView::logOut() {
    access_.logout();
    // With the level set on the machine the view stays open after the logout.
    if (access_.settings().source == access::LevelSource::Machine) return;
    dismiss();
}

void LoginView::submit(const std::string& name, const std::string& secret) {
    const access::Outcome outcome = access_.login(name, secret);
    // The secret is cleared whatever the outcome, so each new try starts from an empty field.
    secret_->clear();
    switch (outcome) {
        case access::Outcome::LoggedIn:
            dismiss();
            return;
        case access::Outcome::Refused:
            say(access::accessText(texts_, AccessText::Refused));
            break;
        case access::Outcome::Waiting:
            break;  // the wait is on the message line already
        case access::Outcome::SetOnMachine:
            say(access::accessText(texts_, AccessText::SetOnMachine));
            break;
        case access::Outcome::UsersUnusable:
            say(access::accessText(texts_, AccessText::UsersUnusable));
            break;
    }
    // Reached by every outcome except a login. If a wait is now running, its countdown replaces
    // the text just said.
    refresh();
}

void LoginView::say(const std::string& text) {
    message_->setText(QString::fromStdString(text));
}

void LoginView::refresh() {
    const bool byMachine = access_.settings().source == access::LevelSource::Machine;
    const std::string level = std::to_string(access_.level());
    status_->setText(access_.user().empty()
                         ? said(texts_, AccessText::NobodyLoggedIn, {level})
                         : said(texts_, AccessText::CurrentUser, {access_.user(), level}));
    const int waiting = access_.waitingSeconds();
    if (waiting > 0) {
        say(access::accessText(texts_, AccessText::Waiting, {std::to_string(waiting)}));
    } else if (std::exchange(waitShown_, false)) {
        say({});
    }
    waitShown_ = waiting > 0;
    // Cancel and Log out are not in keypad_, so they go on working when the machine sets the
    // level.
    for (QPushButton* k : keypad_) k->setEnabled(!byMachine);
    users_->setEnabled(!byMachine);
    secret_->setEnabled(!byMachine);
    ok_->setEnabled(!byMachine && waiting == 0 && users_->currentItem() != nullptr);
}

}  // namespace velkaro::runtime
