// SPDX-License-Identifier: MIT
#pragma once
// The login view of the host, opened by footer key 3 over the page: the operator chooses a
// user from the project's list, types the secret on the view's own keypad (digits, letters,
// a shift key for capitals and a backspace) or on a keyboard, and presses OK (Enter);
// Cancel (Escape) closes the view, Log out gives the project's base level. A login or a
// logout closes it (the page is then created again for the new level); a refusal, the
// login's wait, a level set on the machine and a users file that cannot be read are said on
// its message line. Its texts are in the current language (access_texts.h).

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <string>
#include <vector>

#include "runtime/access/access_control.h"
#include "runtime/core/text_catalogue.h"
#include "runtime/widgets/page_overlay.h"

namespace velkaro::runtime {

class LoginView : public PageOverlay {
  public:
    // Over `page`; `access` and `texts` must outlive the view.
    LoginView(QWidget& page, access::AccessControl& access, const TextCatalogue& texts);
    ~LoginView() override;

    // As the operator: chooses `name` (a name the list lacks is tried as given), types
    // `secret` and presses OK.
    void attempt(const std::string& name, const std::string& secret);
    // The operator's Log out.
    void logOut();
    // What the message line says, "" for nothing.
    std::string message() const { return message_->text().toStdString(); }

  private:
    void addKeypad(QGridLayout& keypad);
    // A key of the keypad, kKeySize square.
    QPushButton* padKey(const QString& face);
    void type(const QString& letter);
    void submit(const std::string& name, const std::string& secret);
    void say(const std::string& text);
    // The status line, the message of a wait and which keys work.
    void refresh();

    access::AccessControl& access_;
    const TextCatalogue& texts_;
    QLabel* status_;
    QListWidget* users_;
    QLineEdit* secret_;
    QLabel* message_;
    QPushButton* shift_;
    QPushButton* ok_;
    std::vector<QPushButton*> keypad_;
    bool waitShown_ = false;  // the message line counts a wait down
    int listener_;
};

}  // namespace velkaro::runtime
