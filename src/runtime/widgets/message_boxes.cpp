// SPDX-License-Identifier: MIT
#include "runtime/widgets/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace velkaro::runtime {

void ModalMessageBoxes::show(const std::string& text) {
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, "Velkaro", QString::fromStdString(text), QMessageBox::Ok,
                    owner);
    box.setTextFormat(Qt::PlainText);  // file and variable names hold '<' and '&'
    box.exec();
    // The keyboard goes back to the window the box stood over, so that its keys (F12) work.
    if (owner != nullptr) owner->activateWindow();
}

}  // namespace velkaro::runtime
