// SPDX-License-Identifier: MIT
#include "runtime/widgets/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "runtime/widgets/controls/panel_key.h"

namespace velkaro::runtime {

void ModalMessageBoxes::show(const std::string& text) {
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, "Velkaro", QString::fromStdString(text), QMessageBox::Ok,
                    owner);
    box.setTextFormat(Qt::PlainText);  // file and variable names hold '<' and '&'
    box.button(QMessageBox::Ok)->setMinimumSize(2 * kSmallestKey, kSmallestKey);
    box.exec();
    // The keyboard goes back to the window the box stood over, so that its keys (F12) work.
    if (owner != nullptr) owner->activateWindow();
}

}  // namespace velkaro::runtime
